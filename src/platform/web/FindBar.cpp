/*
 * Shows a search bar over a page and ties it to WebKit's find controller. Typing reaches Search
 * through the entry's search-changed signal; the controller answers later with found-text or
 * failed-to-find-text, and ShowFound turns that answer into the label and the entry's error look.
 * The revealer's target state, not its visibility, says whether the bar is open, because Close
 * only starts a slide and the widget is hidden when the slide ends.
 */
#include "platform/web/FindBar.h"

#include "platform/web/WebViewOverlay.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

namespace platform::web {
namespace {

constexpr char const* fieldName = "Найти на странице";
constexpr char const* notFound = "Не найдено";
// Enough to say that there are matches; counting them all would cost time
// on a long page.
constexpr guint countedMatches = 1000;

} // namespace

// A new widget has a floating reference, which RefSink turns into ours for the revealer. The other
// widgets are plain pointers: their parents hold them, and the revealer holds the parents.
FindBar::FindBar(WebKitWebView* view)
    : _view(view), _finder(webkit_web_view_get_find_controller(view)),
      _revealer(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_revealer_new())), _entry(gtk_search_entry_new()),
      _status(gtk_label_new(notFound)), _close(gtk_button_new_from_icon_name("window-close-symbolic")),
      _keys(gtk_event_controller_key_new())
{
    GtkRevealer* revealer = GTK_REVEALER(_revealer.get());
    gtk_revealer_set_transition_duration(revealer, 150);
    gtk_widget_set_halign(Widget(), GTK_ALIGN_END);
    gtk_widget_set_valign(Widget(), GTK_ALIGN_START);
    // Out of the way, and out of the accessibility tree, until it is opened.
    gtk_widget_set_visible(Widget(), FALSE);

    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    LookOverPage(bar, PanelRoom::Field);
    gtk_widget_set_margin_end(bar, 18);
    gtk_revealer_set_child(revealer, bar);

    g_object_set(_entry, "placeholder-text", fieldName, nullptr);
    gtk_editable_set_width_chars(GTK_EDITABLE(_entry), 24);
    gtk_accessible_update_property(GTK_ACCESSIBLE(_entry), GTK_ACCESSIBLE_PROPERTY_LABEL, fieldName, -1);
    gtk_box_append(GTK_BOX(bar), _entry);
    // The label has its text from the start, so ShowFound only switches its visibility.
    gtk_widget_set_visible(_status, FALSE);
    gtk_box_append(GTK_BOX(bar), _status);

    gtk_button_set_has_frame(GTK_BUTTON(_close), FALSE);
    std::string closeName = "Закрыть поиск";
    gtk_accessible_update_property(GTK_ACCESSIBLE(_close), GTK_ACCESSIBLE_PROPERTY_LABEL, closeName.c_str(), -1);
    closeName += " (Esc)";
    gtk_widget_set_tooltip_text(_close, closeName.c_str());
    g_signal_connect_swapped(_close, "clicked", G_CALLBACK(+[](FindBar* self) { self->Close(); }), this);
    gtk_box_append(GTK_BOX(bar), _close);

    // GTK emits this a moment after the last keystroke, not at each one, so a word typed quickly
    // costs one search.
    g_signal_connect_swapped(_entry, "search-changed", G_CALLBACK(+[](FindBar* self) { self->Search(); }), this);
    // Ahead of the field's own Enter, which would only activate it.
    gtk_event_controller_set_propagation_phase(_keys, GTK_PHASE_CAPTURE);
    g_signal_connect(
        _keys, "key-pressed",
        G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, FindBar* self) -> gboolean {
            // The main, keypad and ISO Enter keys have different key values; any other key goes on
            // to the entry.
            if (keyval != GDK_KEY_Return && keyval != GDK_KEY_KP_Enter && keyval != GDK_KEY_ISO_Enter)
                return FALSE;
            if (*gtk_editable_get_text(GTK_EDITABLE(self->_entry))) {
                if (state & GDK_SHIFT_MASK)
                    webkit_find_controller_search_previous(self->_finder);
                else
                    webkit_find_controller_search_next(self->_finder);
            }
            // Enter stops here even when the field is empty and nothing was searched.
            return TRUE;
        }),
        this);
    gtk_widget_add_controller(_entry, _keys);

    g_signal_connect_swapped(_finder, "found-text", G_CALLBACK(+[](FindBar* self) { self->ShowFound(true); }), this);
    g_signal_connect_swapped(_finder, "failed-to-find-text", G_CALLBACK(+[](FindBar* self) { self->ShowFound(false); }),
                             this);
    // Closed: once the field has slid away, it leaves the window's layout.
    g_signal_connect(Widget(), "notify::child-revealed", G_CALLBACK(+[](GtkRevealer* revealer, GParamSpec*, gpointer) {
                         // Both must be false: if the bar is opened again during the slide, its
                         // target is already TRUE and it has to stay visible. The handler uses
                         // only the revealer, so the destructor need not disconnect it.
                         if (!gtk_revealer_get_reveal_child(revealer) && !gtk_revealer_get_child_revealed(revealer))
                             gtk_widget_set_visible(GTK_WIDGET(revealer), FALSE);
                     }),
                     nullptr);
}

// The widgets can outlive us inside the overlay: nothing they or the view
// emit may reach us after this.
FindBar::~FindBar()
{
    // These four are the emitters that were given this as handler data. The entry, its controller
    // and the button still exist here, since the revealer's reference is dropped only after this
    // body.
    for (gpointer emitter : {gpointer(_finder), gpointer(_entry), gpointer(_keys), gpointer(_close)})
        g_signal_handlers_disconnect_by_data(emitter, this);
}

void FindBar::Open()
{
    // At once: sliding in, the field would take no key until the first
    // frame, and what is typed right after Ctrl+F would be lost.
    gtk_revealer_set_transition_type(GTK_REVEALER(Widget()), GTK_REVEALER_TRANSITION_TYPE_NONE);
    gtk_widget_set_visible(Widget(), TRUE);
    gtk_revealer_set_reveal_child(GTK_REVEALER(Widget()), TRUE);
    gtk_widget_grab_focus(_entry);
    gtk_editable_select_region(GTK_EDITABLE(_entry), 0, -1);
    // Close ended the previous search, and unchanged text emits no search-changed, so the search
    // is started by hand.
    Search();
}

void FindBar::Close()
{
    // Without this check, closing a bar that is already closed would still pull the keyboard focus
    // to the page.
    if (!IsOpen())
        return;
    // The focus moves first, so that it is not left in a field about to be hidden.
    gtk_widget_grab_focus(GTK_WIDGET(_view));
    gtk_revealer_set_transition_type(GTK_REVEALER(Widget()), GTK_REVEALER_TRANSITION_TYPE_SLIDE_UP);
    gtk_revealer_set_reveal_child(GTK_REVEALER(Widget()), FALSE);
    webkit_find_controller_search_finish(_finder);
}

bool FindBar::IsOpen() const
{
    // False from the moment Close is called, even while the bar is still sliding away.
    return gtk_revealer_get_reveal_child(GTK_REVEALER(Widget()));
}

bool FindBar::HasFocus() const
{
    GtkRoot* root = gtk_widget_get_root(Widget());
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    // Looks for a descendant because the focus inside a search entry is on its inner text widget,
    // not on _entry itself.
    return focus && gtk_widget_is_ancestor(focus, Widget());
}

void FindBar::Search()
{
    char const* text = gtk_editable_get_text(GTK_EDITABLE(_entry));
    if (!*text) {
        webkit_find_controller_search_finish(_finder);
        // No search runs for empty text, so no signal would clear the mark of an earlier miss.
        ShowFound(true);
        return;
    }
    webkit_find_controller_search(_finder, text, WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND,
                                  countedMatches);
}

void FindBar::ShowFound(bool found)
{
    gtk_widget_set_visible(_status, !found);
    if (found) {
        gtk_widget_remove_css_class(_entry, "error");
        gtk_accessible_reset_property(GTK_ACCESSIBLE(_entry), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    } else {
        gtk_widget_add_css_class(_entry, "error");
        gtk_accessible_update_property(GTK_ACCESSIBLE(_entry), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, notFound, -1);
    }
}

} // namespace platform::web
