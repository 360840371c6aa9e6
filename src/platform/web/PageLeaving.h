#pragma once

#include <functional>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::web {

// The person asked the tab to go elsewhere: until the next page, the page's
// script dialogs are answered unseen (the one shown is closed), so the
// navigation does not wait for the person to answer. A page in a loop of
// dialogs runs its script between them and never lets its process take the
// navigation: that page is stopped (its process ended) and the navigation
// made again.
class PageLeaving {
public:
    // `endProcessThen` ends the page's process, as the browser's own doing,
    // and runs what it is given in place of recovering the page.
    PageLeaving(WebKitWebView* view, std::function<void(std::function<void()>)> endProcessThen);
    ~PageLeaving();
    PageLeaving(PageLeaving const&) = delete;
    PageLeaving& operator=(PageLeaving const&) = delete;

    // Makes the navigation `go`, and again if the page must be stopped first.
    void Leave(std::function<void()> go);
    // A script dialog while the page is being left: answered here, unseen
    // (true), or not (false).
    bool AnswerUnseen(WebKitScriptDialog* dialog);
    // The navigation's load started; a new page came (committed), or the
    // load ended (also as a download, or failed): the page stays.
    void LoadStarted();
    void PageShown();
    // The person chose to stay on the page: the navigation is not made.
    void Stayed();

    bool Leaving() const { return _leaving; }
    bool NavigationWaits() const { return bool(_pending); }

private:
    void StopPage();

    WebKitWebView* _view; // owns us, through its tab
    std::function<void(std::function<void()>)> _endProcessThen;
    bool _leaving = false;
    // The navigation, until its load starts.
    std::function<void()> _pending;
    unsigned _stopSource = 0;
};

} // namespace platform::web
