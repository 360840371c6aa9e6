/*
 * Puts a click gesture and a key controller on the view and passes on the presses meant for the
 * page itself. Controllers on the view also see what goes to widgets inside it, so each handler
 * checks the target first: the widget under the pointer for a button, the focused one for a key.
 */
#include "platform/web/PageInputWatch.h"

#include <webkit/webkit.h>

namespace platform::web {

// Both watch in the capture phase and claim nothing, so the engine still
// gets every press as before.
PageInputWatch::PageInputWatch(WebKitWebView* view, std::function<void(PageInput const&)> onPageInput)
    : _view(view), _onPageInput(std::move(onPageInput))
{
    GtkGesture* pointer = gtk_gesture_click_new();
    // 0 stands for every button, so the handler has to ask which one was pressed.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(pointer), 0);
    g_signal_connect(pointer, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* click, int, double x, double y, gpointer self) {
                         unsigned button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(click));
                         static_cast<PageInputWatch*>(self)->OnPointerPressed(button, x, y);
                     }),
                     this);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType modifiers,
                                    gpointer self) -> gboolean {
                         static_cast<PageInputWatch*>(self)->OnKeyPressed(keyval, modifiers);
                         // FALSE lets the key travel on to the engine.
                         return FALSE;
                     }),
                     this);
    for (GtkEventController* controller : {GTK_EVENT_CONTROLLER(pointer), keys}) {
        gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
        // The view takes ownership here, so the pointers kept for the destructor are bare and hold
        // only as long as the view does.
        gtk_widget_add_controller(GTK_WIDGET(view), controller);
        _controllers.push_back(controller);
    }
}

PageInputWatch::~PageInputWatch()
{
    // The controllers stay on the view after this object is gone, so their handlers, which carry
    // `this`, must be cut off.
    for (GtkEventController* controller : _controllers)
        g_signal_handlers_disconnect_by_data(controller, this);
}

void PageInputWatch::OnPointerPressed(unsigned button, double x, double y)
{
    // The coordinates are the view's own, as the gesture sits on it. A press on a widget laid
    // inside the view picks that widget and is not reported.
    GtkWidget* picked = gtk_widget_pick(GTK_WIDGET(_view), x, y, GTK_PICK_DEFAULT);
    if (picked == GTK_WIDGET(_view))
        _onPageInput(PageInput{.button = button});
}

void PageInputWatch::OnKeyPressed(unsigned keyval, unsigned modifiers)
{
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(_view));
    // A view outside any window has no root, hence no focus to compare.
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    if (!focus)
        return;
    if (focus == GTK_WIDGET(_view))
        _onPageInput(PageInput{.keyval = keyval, .modifiers = modifiers});
}

} // namespace platform::web
