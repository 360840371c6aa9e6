#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::ui::detail {

// What a page in `view` may do beyond showing itself: which responses it
// shows and which become downloads, what its context menu offers, where
// its new windows go and which permissions it gets.
void ApplyPagePolicy(WebKitWebView* view);

} // namespace platform::ui::detail
