#pragma once

#include "platform/ui/WindowShortcuts.h"

#include <memory>

namespace platform::ui {
struct WebViewImpl;
}

namespace platform::web {

using ui::WebViewImpl;

// The browser's keys for the page a web view shows, while it is the one on
// screen (its tab is selected): F5 and Ctrl+R reload it (with Shift, or
// Ctrl+F5, past the cache), Esc refuses its site's question, closes its
// find field or stops its load, Alt+→ goes forward, Ctrl with +, =, − and 0
// zooms it in, out and back, and Ctrl+F opens its find field. They stay as long as the result lives.
std::unique_ptr<ui::detail::WindowShortcuts> AddWebViewKeys(WebViewImpl& view);

} // namespace platform::web
