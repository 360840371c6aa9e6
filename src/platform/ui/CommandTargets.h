#pragma once

#include <functional>
#include <optional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {
class FindBar;
class PageQuestion;
class PagePrinting;
class PageFullscreen;
} // namespace platform::web

namespace platform::ui::detail {

// What the browser's keys act on, found in the window as the key comes.

// The first widget on screen (mapped) in the window that `is` picks.
GtkWidget* FindOnScreen(GtkWindow* window, std::function<bool(GtkWidget*)> const& is);

// The page on screen (the selected tab's web view, while it takes input)
// and the parts over it that the page commands use.
struct PageOnScreen {
    WebKitWebView* view;
    web::FindBar& findBar;
    web::PageQuestion& question;
    web::PagePrinting& printing;
    web::PageFullscreen& fullscreen;
};
std::optional<PageOnScreen> FindPageOnScreen(GtkWindow* window);

} // namespace platform::ui::detail
