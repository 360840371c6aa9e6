#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Watches a view that took over the web process kept ready for the next
// tab (SpareWebView.h): should that process not start the view's first load
// within a few seconds (it was stopped, or hangs), it is ended, and the page
// the view asked for loads in a fresh one. Gone once the load has started,
// or with the view. Only for a process that had started and waited: one
// still starting must not be ended (the engine would abort the browser).
void WatchSpareTakeover(WebKitWebView* view);

} // namespace platform::web
