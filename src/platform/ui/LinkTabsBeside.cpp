/*
 * Places a link's page in two steps: Added notes the page and its opener, then the next Select
 * moves it after the opener or after the last page of that opener's row. The page pointers are not
 * owned, so Forget has to clear them before a page leaves.
 */
#include "platform/ui/LinkTabsBeside.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform::ui::detail {

LinkTabsBeside::LinkTabsBeside(GtkNotebook* notebook) : _notebook(notebook)
{
    // Connected after the default handler, so OnSwitched already sees the new current page.
    _handler =
        g_signal_connect_data(notebook, "switch-page", G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint, gpointer self) {
                                  static_cast<LinkTabsBeside*>(self)->OnSwitched();
                              }),
                              this, nullptr, G_CONNECT_AFTER);
}

LinkTabsBeside::~LinkTabsBeside()
{
    g_signal_handler_disconnect(_notebook, _handler);
}

void LinkTabsBeside::Added(GtkWidget* page, GtkWidget* opener, bool inFront)
{
    _added = page;
    _addedOpener = opener;
    _addedInFront = inFront;
}

void LinkTabsBeside::Forget(GtkWidget* page)
{
    if (page == _added || page == _addedOpener)
        _added = _addedOpener = nullptr;
    if (page == _rowOpener || page == _rowLast)
        _rowOpener = _rowLast = nullptr;
}

bool LinkTabsBeside::Select(GtkWidget* page)
{
    // Any request uses up the note, even one for another page.
    GtkWidget* opener = std::exchange(_addedOpener, nullptr);
    if (!page || page != std::exchange(_added, nullptr) || !opener)
        return false;
    // With the opener at 2, the first link lands at 3 and the next at 4.
    GtkWidget* after = opener == _rowOpener && _rowLast ? _rowLast : opener;
    int position = gtk_notebook_page_num(_notebook, after);
    if (position < 0)
        return false;
    gtk_notebook_reorder_child(_notebook, page, position + 1);
    // This switch makes OnSwitched end any row.
    if (_addedInFront) {
        gtk_notebook_set_current_page(_notebook, gtk_notebook_page_num(_notebook, page));
        return true;
    }
    _rowOpener = opener;
    _rowLast = page;
    return true;
}

void LinkTabsBeside::OnSwitched()
{
    GtkWidget* current = gtk_notebook_get_nth_page(_notebook, gtk_notebook_get_current_page(_notebook));
    if (current != _rowOpener)
        _rowOpener = _rowLast = nullptr;
}

} // namespace platform::ui::detail
