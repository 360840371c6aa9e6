#pragma once

namespace platform::ui::detail {

// What the person using a tab did lately, which decides what its pages may
// do on their own: start a download, open a window, show a script dialog,
// open the print dialog. A page's own script can fake none of it.
class UserActivation {
public:
    // Script dialogs a page may show in a row without the person acting on it.
    static constexpr int DialogsInARow = 3;

    // A key or pointer button pressed on the page itself.
    void PageInput();
    // A key or pointer button pressed on a script dialog the engine shows
    // over the page: the person is there, answering the page's dialogs.
    void DialogInput();
    // The person sent the tab somewhere: an address typed, back, a new tab.
    void NavigationAsked();

    // Whether a download may start now. A page has one without any action;
    // after that, each needs an action since the one before.
    bool TakeDownload();
    // Whether the page may open a window now: once for each press on the
    // page, however many its script asks for.
    bool TakeNewWindow();
    // Whether a script dialog may show now: the first few in a row that the
    // person has not answered may.
    bool TakeScriptDialog();
    // Whether the print dialog may open now: once for each press on the page.
    bool TakePrint();

private:
    bool _downloadAllowed = true;
    bool _newWindowAllowed = false;
    bool _printAllowed = false;
    int _dialogsShown = 0;
};

} // namespace platform::ui::detail
