#pragma once

// How a view deals with a main-frame load that fails: it shows the
// browser's own error page (LoadErrorPage.h) in place of the engine's
// English one, naming the address asked for, which the view then reports.

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GError GError;

namespace platform::web {

// Watches `view`'s loads, for as long as it lives. To be called before any
// other handler of the view's load-changed is connected: to those, the
// failed load and the error page that replaces it are one navigation, which
// completes when the page is shown (the end of the one and the start of the
// other are not passed on). A load the engine ends on a blank page without a word (a port
// it blocks) is reported as failed through the view's load-failed.
void WatchFailedLoads(WebKitWebView* view);

// From the view's load-failed handler: shows the error page for the load of
// `failingUri` and gives true, or gives false for a load that was given up
// for another, which shows nothing. A load the engine ended at once together
// with the connection it had opened ahead of it is first tried once more.
bool ShowErrorPageForFailedLoad(WebKitWebView* view, char const* failingUri, GError const* error, bool afterCommit);

} // namespace platform::web
