#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GError GError;

namespace platform::web {

// How a tab deals with a main-frame load that fails: it shows the browser's
// own error page (LoadErrorPage.h) in place of the engine's English one,
// naming the address asked for, which the tab then reports. To the tab's
// other behaviours the failed load and the error page that replaces it are
// one navigation, which completes when the page is shown: the end of the
// one and the start of the other are not theirs (PassOn).
class FailedLoads {
public:
    explicit FailedLoads(WebKitWebView* view) : _view(view) {}

    // First of the tab's behaviours to hear of each load event: whether the
    // others are to hear of it.
    bool PassOn(int event); // a WebKitLoadEvent
    // At a commit that PassOn let through: whether it is the engine's
    // blank page for a load it blocked (a port it refuses), which it ends
    // so without a word. The error page is then shown in its place, as for
    // a failed load.
    bool ShowsBlockedLoad();

    // From the view's load-failed: shows the error page for the load of
    // `failingUri` and gives true, or gives false for a load that was given
    // up for another, which shows nothing. `afterCommit`: the failed page
    // (or the engine's blank page for a blocked one) has its history entry
    // already, which the error page takes. A load the engine ended at once
    // together with the connection it had opened ahead of it is first tried
    // once more.
    bool ShowErrorPage(char const* failingUri, GError const* error, bool afterCommit);

private:
    bool TriesAgain(std::string const& address, GError const* error, bool afterCommit, GError** timedOut);

    WebKitWebView* _view; // owns us, through its tab
    // The address the latest load started for, and when.
    std::string _started;
    long long _startedAt = 0;
    // The error page asked for, while it takes the failed load's place: the
    // failed load's end and the page's start are still to come.
    std::string _errorPage;
    bool _failedLoadEnds = false;
    bool _errorPageStarts = false;
    // The address loaded once more after the engine dropped the connection
    // it had opened for it, until a load commits.
    std::string _triedAgain;
};

} // namespace platform::web
