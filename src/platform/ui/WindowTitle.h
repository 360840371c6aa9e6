#pragma once

#include "platform/foundation/Delegate.h"

#include <memory>
#include <utility>
#include <vector>

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkWidget GtkWidget;

namespace platform::web {
class Tab;
}

namespace platform::ui::detail {

// Names the window after the page in the tab strip's selected tab: its
// title, then " — " and the program's name; the program's name alone while
// that page has no title (a tab still loading its first page, a page
// without one) or the selected tab shows no page.
class WindowTitle {
public:
    explicit WindowTitle(GtkNotebook* notebook);
    ~WindowTitle();
    WindowTitle(WindowTitle const&) = delete;
    WindowTitle& operator=(WindowTitle const&) = delete;

    // After the page joined the notebook, showing `tab`'s page; before it
    // leaves.
    void Added(GtkWidget* page, std::shared_ptr<web::Tab> const& tab);
    void Forget(GtkWidget* page);

private:
    void Follow(GtkWidget* page);
    void Show();

    GtkNotebook* _notebook; // owns us, through its element
    std::vector<std::pair<GtkWidget*, std::weak_ptr<web::Tab>>> _tabs;
    unsigned long _switched = 0;
    unsigned long _mapped = 0;
    GtkWidget* _followedPage = nullptr;
    std::weak_ptr<web::Tab> _followed;
    foundation::event_token _completed{};
};

} // namespace platform::ui::detail
