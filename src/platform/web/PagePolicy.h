#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// What a page in `view` may do beyond showing itself: which responses it
// shows and which become downloads, what its context menu offers, where
// its new windows go, which permissions it gets, and which of its script
// dialogs and print requests reach the person. The view must be a
// WebView's by the time a page runs in it.
void ApplyPagePolicy(WebKitWebView* view);

} // namespace platform::web
