#include "platform/web/ScriptDialogAnswers.h"

#include "platform/foundation/GObjectPtr.h"

#include <webkit/webkit.h>

#include <cstring>

namespace platform::web {
namespace {

// The engine draws its script dialogs as a child of the view, which closes
// on Escape. (Closing the dialog through the API would leave that widget
// over the page, and a reference held to close it by would keep open a
// dialog that another handler answered.)
bool IsEngineScriptDialog(GtkWidget* widget)
{
    return std::strcmp(G_OBJECT_TYPE_NAME(widget), "WebKitScriptDialogImpl") == 0;
}

bool PressEscapeIn(GtkWidget* widget)
{
    auto controllers = foundation::GObjectPtr<GListModel>::Adopt(gtk_widget_observe_controllers(widget));
    bool pressed = false;
    for (guint i = 0; i < g_list_model_get_n_items(controllers.get()) && !pressed; ++i) {
        auto controller = foundation::GObjectPtr<GtkEventController>::Adopt(
            GTK_EVENT_CONTROLLER(g_list_model_get_item(controllers.get(), i)));
        if (!GTK_IS_EVENT_CONTROLLER_KEY(controller.get()))
            continue;
        gboolean handled = FALSE;
        g_signal_emit_by_name(controller.get(), "key-pressed", GDK_KEY_Escape, 0u, GdkModifierType(0), &handled);
        pressed = handled;
    }
    return pressed;
}

} // namespace

void SetRefusedAnswer(WebKitScriptDialog* dialog)
{
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Dismissed, and a prompt's text is left unset: null.
        break;
    }
}

void CloseShownDialog(WebKitWebView* view)
{
    for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(view)); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (IsEngineScriptDialog(child) && PressEscapeIn(child))
            return;
    }
}

bool ShowsScriptDialog(WebKitWebView* view)
{
    for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(view)); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (IsEngineScriptDialog(child))
            return true;
    }
    return false;
}

bool IsInScriptDialog(WebKitWebView* view, GtkWidget* widget)
{
    while (widget && gtk_widget_get_parent(widget) != GTK_WIDGET(view))
        widget = gtk_widget_get_parent(widget);
    return widget && IsEngineScriptDialog(widget);
}

} // namespace platform::web
