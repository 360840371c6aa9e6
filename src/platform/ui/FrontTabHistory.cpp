/*
 * Keeps a notebook's pages in order of use, driven by the notebook's own switch signal. The list
 * holds plain pointers without references, so Forget has to be called for a page before it goes,
 * or Before could return a dead widget.
 */
#include "platform/ui/FrontTabHistory.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::ui::detail {

FrontTabHistory::FrontTabHistory(GtkNotebook* notebook) : _notebook(notebook)
{
    // After the switch, when the notebook names the new page as current.
    _handler =
        g_signal_connect_data(notebook, "switch-page", G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint, gpointer self) {
                                  static_cast<FrontTabHistory*>(self)->OnSwitched();
                              }),
                              this, nullptr, G_CONNECT_AFTER);
}

FrontTabHistory::~FrontTabHistory()
{
    g_signal_handler_disconnect(_notebook, _handler);
}

void FrontTabHistory::Forget(GtkWidget* page)
{
    std::erase(_order, page);
}

GtkWidget* FrontTabHistory::Before(GtkWidget* page) const
{
    // Searches from the latest end: with the order A, B, C, asking for C gives B and asking for A
    // gives C.
    auto found = std::find_if(_order.rbegin(), _order.rend(), [page](GtkWidget* other) { return other != page; });
    return found == _order.rend() ? nullptr : *found;
}

void FrontTabHistory::OnSwitched()
{
    GtkWidget* current = gtk_notebook_get_nth_page(_notebook, gtk_notebook_get_current_page(_notebook));
    if (!current)
        return;
    // Erasing first keeps each page in the list once, moved to the end.
    std::erase(_order, current);
    _order.push_back(current);
}

} // namespace platform::ui::detail
