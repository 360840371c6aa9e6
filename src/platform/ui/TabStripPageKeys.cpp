/*
 * Turns reading keys pressed on a focused notebook into scrolling of the web page in its selected
 * tab. A capture-phase controller hands key presses to OnKey, which checks the focus, looks up a
 * command for the key, finds the web view inside the current notebook page and sends it the
 * command. When a step yields nothing, the key is left unhandled and goes on to the notebook.
 */
#include "platform/ui/TabStripPageKeys.h"

#include "platform/web/PageCommands.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::ui::detail {
namespace {

// The engine's own commands for these keys on a page.
char const* ScrollCommandFor(unsigned keyval, unsigned modifiers)
{
    bool shift = modifiers & GDK_SHIFT_MASK;
    // Lock keys are not in this mask, so Page Down still scrolls with Caps Lock on. Shift matters
    // to Space alone: Shift+Page Down scrolls forward as Page Down does.
    if (modifiers & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK | GDK_META_MASK))
        return nullptr;
    switch (keyval) {
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return "ScrollPageForward";
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return "ScrollPageBackward";
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return shift ? "ScrollPageBackward" : "ScrollPageForward";
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return "ScrollToBeginningOfDocument";
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return "ScrollToEndOfDocument";
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return "ScrollLineDown";
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return "ScrollLineUp";
    default:
        return nullptr;
    }
}

WebKitWebView* SelectedPage(GtkNotebook* notebook)
{
    GtkWidget* page = gtk_notebook_get_nth_page(notebook, gtk_notebook_get_current_page(notebook));
    auto find = [](auto& self, GtkWidget* widget) -> WebKitWebView* {
        // The search goes depth first, so the first match in child order wins; a web view without
        // a web::Tab is searched like a plain container.
        if (WEBKIT_IS_WEB_VIEW(widget) && web::Tab::Of(WEBKIT_WEB_VIEW(widget)))
            return WEBKIT_WEB_VIEW(widget);
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            if (WebKitWebView* found = self(self, child))
                return found;
        return nullptr;
    };
    return page ? find(find, page) : nullptr;
}

} // namespace

// Ahead of the notebook's own keys: Home and End would select its first and
// last tab.
TabStripPageKeys::TabStripPageKeys(GtkNotebook* notebook)
    : _notebook(notebook), _controller(gtk_event_controller_key_new())
{
    gtk_event_controller_set_propagation_phase(_controller, GTK_PHASE_CAPTURE);
    g_signal_connect(_controller, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType modifiers,
                                    TabStripPageKeys* self) -> gboolean { return self->OnKey(keyval, modifiers); }),
                     this);
    gtk_widget_add_controller(GTK_WIDGET(notebook), _controller);
}

TabStripPageKeys::~TabStripPageKeys()
{
    // The handler holds a bare pointer to this object, while the controller belongs to the
    // notebook and may outlive it.
    g_signal_handlers_disconnect_by_data(_controller, this);
}

// Only the strip itself: in a tab's header, Space presses its button.
bool TabStripPageKeys::OnKey(unsigned keyval, unsigned modifiers)
{
    if (!gtk_widget_has_focus(GTK_WIDGET(_notebook)))
        return false;
    char const* command = ScrollCommandFor(keyval, modifiers);
    WebKitWebView* page = command ? SelectedPage(_notebook) : nullptr;
    // False lets the key travel on; true, below, ends it here, so Home does not also select the
    // first tab.
    if (!page || !gtk_widget_is_sensitive(GTK_WIDGET(page)))
        return false;
    web::Scroll(page, command);
    return true;
}

} // namespace platform::ui::detail
