#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

class FindBar;
class PageQuestion;

// What the browser's keys do to the page on screen (see ui/BrowserCommands.cpp).
void Reload(WebKitWebView* view);
void ReloadPastCache(WebKitWebView* view);
// Esc means the innermost thing: the site's question or the find field it
// is typed in, then a load going on, unless a script dialog shows over the
// page (which a page shows while it loads, too). When none of that holds,
// the key is the page's (or the focused control's).
bool StopOrCloseApplies(WebKitWebView* view, FindBar const& findBar, PageQuestion const& question);
void StopOrClose(WebKitWebView* view, FindBar& findBar, PageQuestion& question);
// Forward when there is a page after this one.
void GoForward(WebKitWebView* view);
void ZoomIn(WebKitWebView* view);
void ZoomOut(WebKitWebView* view);
void ZoomBack(WebKitWebView* view);
void Find(FindBar& findBar);
// Scrolls the page as a key of reading it does, by the engine's own command
// ("ScrollPageForward", "ScrollLineDown", "ScrollToEndOfDocument" ...).
void Scroll(WebKitWebView* view, char const* command);

} // namespace platform::web
