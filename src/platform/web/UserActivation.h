#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace platform::web {

// What the person using a tab did lately, which decides what its pages may
// do on their own: start a download, open a window, show a script dialog,
// open the print dialog. A page's own script can fake none of it.
class UserActivation {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Script dialogs a page may show in a row without the person acting on it.
    static constexpr int DialogsInARow = 3;
    // How long a press on the page covers what the page does after it, as
    // the engine's own transient user activation lasts.
    static constexpr std::chrono::seconds TransientActivation{5};
    // Downloads a press covers meanwhile, besides the one it allows however
    // late: a flood started by one click is asked about.
    static constexpr int DownloadsPerPress = 10;

    explicit UserActivation(Clock clock = std::chrono::steady_clock::now);

    // A key or pointer button pressed on the page itself.
    void PageInput();
    // A key or pointer button pressed on a script dialog the engine shows
    // over the page: the person is there, answering the page's dialogs.
    void DialogInput();
    // The person sent the tab somewhere: an address typed, back, a new tab.
    void NavigationAsked();
    // A new page committed: presses on the one before cover nothing of it.
    void PageCommitted();

    // Whether a download may start now without asking the person: one
    // after the person's last action however late (a page, a slow server's
    // answer to the click), which a page has without any action too, and
    // those that follow a press on the page within a few seconds.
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
    Clock _clock;
    std::optional<std::chrono::steady_clock::time_point> _lastPageInput;
    int _downloadsSincePress = 0;
    bool _downloadAllowed = true;
    bool _newWindowAllowed = false;
    bool _printAllowed = false;
    int _dialogsShown = 0;
};

} // namespace platform::web
