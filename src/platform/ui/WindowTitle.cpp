/*
 * Keeps the window's title in step with the selected notebook page. A list pairs pages with their
 * tabs, held weakly so that the title keeps no tab alive; Follow() moves the one
 * navigationCompleted subscription to the selected page's tab, and Show() writes the title.
 * Selection, a finished navigation and the notebook being mapped each lead to Show().
 */
#include "platform/ui/WindowTitle.h"

#include "platform/PackageIdentity.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>

#include <string>

namespace platform::ui::detail {

WindowTitle::WindowTitle(GtkNotebook* notebook) : _notebook(notebook)
{
    _switched = g_signal_connect_data(notebook, "switch-page",
                                      G_CALLBACK(+[](GtkNotebook*, GtkWidget* page, guint, gpointer self) {
                                          static_cast<WindowTitle*>(self)->Follow(page);
                                      }),
                                      this, nullptr, G_CONNECT_AFTER);
    // The strip may be put in its window after its first tab is selected.
    _mapped = g_signal_connect_swapped(notebook, "map", G_CALLBACK(+[](WindowTitle* self) { self->Show(); }), this);
}

WindowTitle::~WindowTitle()
{
    g_signal_handler_disconnect(_notebook, _switched);
    g_signal_handler_disconnect(_notebook, _mapped);
    // The token belongs to the followed tab's event; if that tab is gone, there is nothing left to
    // remove.
    if (auto tab = _followed.lock())
        tab->navigationCompleted.Remove(_completed);
}

void WindowTitle::Added(GtkWidget* page, std::shared_ptr<web::Tab> const& tab)
{
    _tabs.emplace_back(page, tab);
    // A notebook selects its first page while it is being added, before the tab is listed here, so
    // that switch-page found no tab and the page has to be followed again.
    if (page == gtk_notebook_get_nth_page(_notebook, gtk_notebook_get_current_page(_notebook)))
        Follow(page);
}

void WindowTitle::Forget(GtkWidget* page)
{
    std::erase_if(_tabs, [page](auto const& entry) { return entry.first == page; });
    // Null matches no listed page, so the title falls back to the program's name until another
    // page is followed.
    if (page == _followedPage)
        Follow(nullptr);
}

void WindowTitle::Follow(GtkWidget* page)
{
    if (auto tab = _followed.lock())
        tab->navigationCompleted.Remove(_completed);
    _followed.reset();
    _followedPage = page;
    for (auto const& [shown, tab] : _tabs)
        if (auto alive = tab.lock(); alive && shown == page) {
            _followed = alive;
            _completed = alive->navigationCompleted.Add([this](foundation::Uri const&, bool) { Show(); });
        }
    Show();
}

void WindowTitle::Show()
{
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(_notebook));
    if (!root || !GTK_IS_WINDOW(root))
        return;
    auto tab = _followed.lock();
    std::string title = tab ? tab->DocumentTitle() : "";
    // A page titled News gives "News — " and the display name; an empty title gives the display
    // name without the dash.
    title = title.empty() ? std::string(package::DisplayName) : title + " — " + package::DisplayName;
    gtk_window_set_title(GTK_WINDOW(root), title.c_str());
}

} // namespace platform::ui::detail
