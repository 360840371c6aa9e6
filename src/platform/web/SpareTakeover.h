#pragma once

#include <functional>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Watches a tab whose view took over the web process kept ready for the
// next tab (SpareWebView.h): should that process not start the view's first
// load within a few seconds (it was stopped, or hangs), it is ended, and
// the page the view asked for loads in a fresh one. Done once the load has
// started. Only for a process that had started and waited: one still
// starting must not be ended (the engine would abort the browser).
class SpareTakeover {
public:
    // `endProcessThen` ends the view's process, as the browser's own doing,
    // and runs what it is given in place of recovering the page.
    SpareTakeover(WebKitWebView* view, std::function<void(std::function<void()>)> endProcessThen);
    ~SpareTakeover();
    SpareTakeover(SpareTakeover const&) = delete;
    SpareTakeover& operator=(SpareTakeover const&) = delete;

    void OnLoadChanged(int event); // a WebKitLoadEvent

private:
    void OnNoAnswer();

    WebKitWebView* _view; // owns us, through its tab
    std::function<void(std::function<void()>)> _endProcessThen;
    unsigned _timer = 0;
};

} // namespace platform::web
