/*
 * Follows which tab of a notebook is selected and passes each change on to the PageUnload of the
 * web view inside. Every page widget carries a pointer to its item, set by Adding and cleared by
 * Removing, which lets OnSwitched get from the notebook's current page back to the item. The item
 * last shown is held weakly, so it is not kept alive.
 */
#include "platform/ui/IdleTabs.h"

#include "platform/ui/PivotItemImpl.h"
#include "platform/ui/WebViewImpl.h"
#include "platform/web/PageUnload.h"

#include <gtk/gtk.h>

namespace platform::ui::detail {
using web::PageUnload;
namespace {

constexpr char const* itemKey = "quorvi-idle-tab";

// Gives null for a null item, for content that is not a web view and for a view without an unload
// object, so callers need just one test.
PageUnload* UnloadOf(PivotItemImpl* item)
{
    auto* view = item ? dynamic_cast<WebViewImpl*>(item->content.Impl().get()) : nullptr;
    return view ? view->unload.get() : nullptr;
}

PivotItemImpl* ItemOf(GtkWidget* page)
{
    return page ? static_cast<PivotItemImpl*>(g_object_get_data(G_OBJECT(page), itemKey)) : nullptr;
}

} // namespace

IdleTabs::IdleTabs(GtkNotebook* notebook) : _notebook(notebook)
{
    // After the switch, when the notebook names the new page as current.
    _handler = g_signal_connect_data(
        notebook, "switch-page",
        G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint, gpointer self) { static_cast<IdleTabs*>(self)->OnSwitched(); }),
        this, nullptr, G_CONNECT_AFTER);
}

IdleTabs::~IdleTabs()
{
    g_signal_handler_disconnect(_notebook, _handler);
}

void IdleTabs::Adding(PivotItemImpl& item)
{
    // Must happen before the append: the first page of an empty notebook is selected at once, and
    // OnSwitched looks the item up by this key.
    g_object_set_data(G_OBJECT(item.Widget()), itemKey, &item);
}

void IdleTabs::Added(PivotItemImpl& item)
{
    // A tab added behind the selected one is out of sight from the start.
    GtkWidget* current = gtk_notebook_get_nth_page(_notebook, gtk_notebook_get_current_page(_notebook));
    if (current != item.Widget())
        if (PageUnload* unload = UnloadOf(&item))
            unload->Hidden();
}

void IdleTabs::Removing(PivotItemImpl& item)
{
    // Forgotten first, so that the switch caused by removing the selected page does not report
    // Hidden to a view that is already detached.
    if (_shown.lock().get() == &item)
        _shown.reset();
    if (PageUnload* unload = UnloadOf(&item))
        unload->Detached();
    g_object_set_data(G_OBJECT(item.Widget()), itemKey, nullptr);
}

void IdleTabs::OnSwitched()
{
    PivotItemImpl* now = ItemOf(gtk_notebook_get_nth_page(_notebook, gtk_notebook_get_current_page(_notebook)));
    auto before = _shown.lock();
    // Also ends here when no item was shown before and none is now.
    if (before.get() == now)
        return;
    // The earlier item may be gone, in which case the cast passes null on and UnloadOf accepts it.
    // The old tab is told before the new one.
    if (PageUnload* unload = UnloadOf(static_cast<PivotItemImpl*>(before.get())))
        unload->Hidden();
    _shown.reset();
    if (now) {
        _shown = now->weak_from_this();
        if (PageUnload* unload = UnloadOf(now))
            unload->Shown();
    }
}

} // namespace platform::ui::detail
