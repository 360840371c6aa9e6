#include "platform/ui/InsecurePageMark.h"

#include <gtk/gtk.h>

namespace platform::ui::detail {
namespace {

constexpr char const* markText = "Не защищено";

// The toolkit gives the entry's icon no name of its own: it is the image
// the entry holds at its start.
GtkWidget* StartIcon(GtkEntry* box)
{
    for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(box)); child;
         child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_IMAGE(child))
            return child;
    return nullptr;
}

} // namespace

bool IsInsecurePage(std::string const& address)
{
    // Lower case, and the toolkit's own string.
    char const* scheme = g_uri_peek_scheme(address.c_str());
    return scheme && g_str_equal(scheme, "http");
}

void InsecurePageMark::Show(std::string const& address)
{
    bool insecure = IsInsecurePage(address);
    if (insecure == _shown)
        return;
    _shown = insecure;
    if (!insecure) {
        gtk_entry_set_icon_from_icon_name(_box, GTK_ENTRY_ICON_PRIMARY, nullptr);
        return;
    }
    gtk_entry_set_icon_from_icon_name(_box, GTK_ENTRY_ICON_PRIMARY, "channel-insecure-symbolic");
    gtk_entry_set_icon_tooltip_text(_box, GTK_ENTRY_ICON_PRIMARY, markText);
    if (GtkWidget* icon = StartIcon(_box))
        gtk_accessible_update_property(GTK_ACCESSIBLE(icon), GTK_ACCESSIBLE_PROPERTY_LABEL, markText, -1);
}

} // namespace platform::ui::detail
