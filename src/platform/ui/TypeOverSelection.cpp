#include "platform/ui/TypeOverSelection.h"

#include <gtk/gtk.h>

#include <initializer_list>

namespace platform::ui::detail {

TypeOverSelection::TypeOverSelection(GtkWidget* entry)
    : _text(GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(entry))))
{
    for (char const* property : {"notify::selection-bound", "notify::cursor-position", "notify::has-focus"})
        g_signal_connect_swapped(_text, property,
                                 G_CALLBACK(+[](TypeOverSelection* self) { self->OnSelectionChanged(); }), this);
}

TypeOverSelection::~TypeOverSelection()
{
    if (_restore)
        g_source_remove(_restore);
    g_signal_handlers_disconnect_by_data(_text, this);
}

bool TypeOverSelection::Focused() const
{
    return gtk_widget_has_focus(_text);
}

bool WholeTextSelected(GtkEditable* editable)
{
    int start = 0;
    int end = 0;
    return gtk_editable_get_selection_bounds(editable, &start, &end) && start == 0 &&
           end == int(g_utf8_strlen(gtk_editable_get_text(editable), -1));
}

void TypeOverSelection::PersonPressesKey()
{
    // The selection may have been taken away in the same turn of the main
    // loop as this key arrived, before it could be put back.
    if (_kept && Focused() && !WholeTextSelected(GTK_EDITABLE(_text)))
        gtk_editable_select_region(GTK_EDITABLE(_text), 0, -1);
    _kept = false;
}

void TypeOverSelection::OnSelectionChanged()
{
    if (!Focused()) {
        _kept = false;
        return;
    }
    char const* text = gtk_editable_get_text(GTK_EDITABLE(_text));
    if (WholeTextSelected(GTK_EDITABLE(_text))) {
        _kept = true;
        _keptText = text;
        return;
    }
    // Edited, by whatever means: the selection is gone with the text it held.
    if (_kept && _keptText != text)
        _kept = false;
    if (!_kept || _restore)
        return;
    // Taken away by nobody the person knows of. Put back before the next
    // input is handled; not from inside the entry's own change.
    _restore = g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) {
            auto* self = static_cast<TypeOverSelection*>(data);
            self->_restore = 0;
            if (self->_kept && self->Focused())
                gtk_editable_select_region(GTK_EDITABLE(self->_text), 0, -1);
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

} // namespace platform::ui::detail
