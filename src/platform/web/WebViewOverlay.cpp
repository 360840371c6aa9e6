/*
 * Defines a GTK widget that stacks a page and the widgets laid over it, and adds the style classes
 * that give those widgets their look. NewWebViewOverlay parents the page first and LayOverPage
 * appends after it. That order matters twice: the first child is the one handed the focus, and
 * later children are drawn above earlier ones. The look functions are separate from the stacking:
 * they put CSS classes on a widget and see that the shared sheet is loaded.
 */
#include "platform/web/WebViewOverlay.h"

#include <gtk/gtk.h>

// The type lives in the toolkit's type system under C names.
G_DECLARE_FINAL_TYPE(QuorviWebViewOverlay, quorvi_web_view_overlay, QUORVI, WEB_VIEW_OVERLAY, GtkWidget)

struct _QuorviWebViewOverlay {
    // GObject casts an instance to its base type, so the base struct has to stay the first member.
    GtkWidget parent;
};

G_DEFINE_FINAL_TYPE(QuorviWebViewOverlay, quorvi_web_view_overlay, GTK_TYPE_WIDGET)

static void quorvi_web_view_overlay_init(QuorviWebViewOverlay*) {}

static void quorvi_web_view_overlay_class_init(QuorviWebViewOverlayClass* overlayClass)
{
    G_OBJECT_CLASS(overlayClass)->dispose = [](GObject* overlay) {
        // Unparenting takes the child off the list, so asking for the first one again ends the
        // loop. Dispose may run more than once; a second run finds no children.
        while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(overlay)))
            gtk_widget_unparent(child);
        G_OBJECT_CLASS(quorvi_web_view_overlay_parent_class)->dispose(overlay);
    };
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(overlayClass);
    // Every child gets the whole area, placed in it by its alignment.
    gtk_widget_class_set_layout_manager_type(widgetClass, GTK_TYPE_BIN_LAYOUT);
    widgetClass->grab_focus = [](GtkWidget* overlay) -> gboolean {
        GtkWidget* page = gtk_widget_get_first_child(overlay);
        return page && gtk_widget_grab_focus(page);
    };
    gtk_widget_class_set_accessible_role(widgetClass, GTK_ACCESSIBLE_ROLE_GROUP);
}

namespace platform::web {

GtkWidget* NewWebViewOverlay(GtkWidget* page)
{
    GtkWidget* overlay = GTK_WIDGET(g_object_new(quorvi_web_view_overlay_get_type(), nullptr));
    // Takes over the page's floating reference, so from here the overlay keeps the page alive
    // until dispose unparents it.
    gtk_widget_set_parent(page, overlay);
    return overlay;
}

void LayOverPage(GtkWidget* overlay, GtkWidget* widget)
{
    gtk_widget_set_parent(widget, overlay);
}

namespace {

// One sheet for every such panel, loaded with the first.
void UseOverPageSheet()
{
    // A local static is initialised on the first call only, so later panels skip the loading.
    static bool const added = [] {
        AddDisplayStyleSheet(".quorvi-over-page { border-top-width: 0; border-radius: 0 0 6px 6px; }\n"
                             ".quorvi-over-page.field { padding: 6px; }\n"
                             ".quorvi-over-page.text { padding: 10px; }\n"
                             ".quorvi-page-corner { border-left-width: 0; border-bottom-width: 0; "
                             "border-radius: 0 6px 0 0; padding: 2px 8px; }\n");
        return true;
    }();
    (void)added;
}

} // namespace

// Needs GTK initialised with a default display open, since the provider is attached to that
// display. At application priority its rules override the theme's, such as the borders that the
// "frame" class brings.
void AddDisplayStyleSheet(char const* text)
{
    // The display keeps its reference for good.
    GtkCssProvider* provider = gtk_css_provider_new();
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(provider, text);
#else
    gtk_css_provider_load_from_data(provider, text, -1);
#endif
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// The second class picks the padding: Field matches ".quorvi-over-page.field" and gets 6px, Text
// gets 10px.
void LookOverPage(GtkWidget* panel, PanelRoom room)
{
    UseOverPageSheet();
    gtk_widget_add_css_class(panel, "background");
    gtk_widget_add_css_class(panel, "frame");
    gtk_widget_add_css_class(panel, "quorvi-over-page");
    gtk_widget_add_css_class(panel, room == PanelRoom::Field ? "field" : "text");
}

void LookAtPageCorner(GtkWidget* widget)
{
    UseOverPageSheet();
    gtk_widget_add_css_class(widget, "background");
    gtk_widget_add_css_class(widget, "frame");
    gtk_widget_add_css_class(widget, "quorvi-page-corner");
}

} // namespace platform::web
