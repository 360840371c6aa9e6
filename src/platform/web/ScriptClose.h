#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// window.close() in a view that a page opened closes the view's tab, as a
// press on its close button does (see PivotTabClosing.h). Only such views
// have one: no script closes a tab the person opened, although the engine
// lets a page whose history holds one entry ask to close its own.
class ScriptClose {
public:
    explicit ScriptClose(WebKitWebView* view);
    ~ScriptClose();
    ScriptClose(ScriptClose const&) = delete;
    ScriptClose& operator=(ScriptClose const&) = delete;

private:
    WebKitWebView* _view; // outlives us
    unsigned long _handler = 0;
};

} // namespace platform::web
