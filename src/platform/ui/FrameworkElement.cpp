/*
 * Carries out element calls on GTK widgets. The handle methods in the second half find the
 * implementation with ImplOf, then call GTK directly or hand over to FrameworkElementImpl. The
 * implementation holds a strong reference to its widget for its whole life, while the key handler
 * holds only a raw pointer to the element, so the destructor cuts such connections before it lets
 * the widget go. Key presses from the controller and from RaiseKeyDown both end in the _keyDown
 * event. The tooltip text and the accelerator texts are stored apart and joined again whenever
 * either changes.
 */
#include "platform/ui/FrameworkElement.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/ElementKeys.h"
#include "platform/ui/ElementStyleSheet.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/KeyMapping.h"

#include <gtk/gtk.h>

namespace platform::ui {

// Sinking turns the floating reference of a new widget into one the element owns, which pairs with
// the unref in the destructor.
FrameworkElementImpl::FrameworkElementImpl(GtkWidget* widget) : _widget(GTK_WIDGET(g_object_ref_sink(widget))) {}

// The widget may outlive its element (its parent still holds it): nothing it
// or its controllers emit may reach the element after this. The element's
// parts connect their handlers with the element as data.
FrameworkElementImpl::~FrameworkElementImpl()
{
    _keys.reset();
    g_signal_handlers_disconnect_by_data(_widget, this);
    // Controllers are objects of their own, so disconnecting from the widget does not touch their
    // handlers. They are still alive here because the widget that owns them is released only
    // afterwards.
    for (GtkEventController* controller : _ownControllers)
        g_signal_handlers_disconnect_by_data(controller, this);
    g_object_unref(_widget);
}

// A plain element ignores the limit; MaxWidth has an effect only where a derived element overrides
// this.
void FrameworkElementImpl::SetMaxWidth(double) {}

void FrameworkElementImpl::AddOwnController(GtkEventController* controller)
{
    // The widget owns the controller, and lives at least as long as we do.
    gtk_widget_add_controller(_widget, controller);
    // Kept as plain pointers without a reference, which holds only while nothing takes a listed
    // controller off the widget.
    _ownControllers.push_back(controller);
}

void FrameworkElementImpl::SetStyle(std::string const& property, std::string const& value)
{
    detail::ElementStyleSheet::Set(_widget, property, value);
}

// CSS wants the sides in the order top, right, bottom, left. Fractions are cut, not rounded: Left
// 12, Top 5.7, Right 12, Bottom 6 gives "5px 12px 6px 12px".
std::string FrameworkElementImpl::CssBox(Thickness const& box)
{
    auto px = [](double value) { return std::to_string(int(value)) + "px"; };
    return px(box.Top) + " " + px(box.Right) + " " + px(box.Bottom) + " " + px(box.Left);
}

void FrameworkElementImpl::SetPadding(Thickness const& padding)
{
    SetStyle("padding", CssBox(padding));
}

foundation::event_token FrameworkElementImpl::AddKeyDown(
    foundation::Delegate<foundation::Object const&, KeyRoutedEventArgs const&> handler)
{
    // The controller is made with the first handler and shared by later ones; a second controller
    // would raise each key press twice.
    if (!_keyControllerAttached) {
        _keyControllerAttached = true;
        GtkEventController* keys = gtk_event_controller_key_new();
        gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
        g_signal_connect(
            keys, "key-pressed",
            G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer self) -> gboolean {
                auto* element = static_cast<FrameworkElementImpl*>(self);
                // The handlers share these arguments, and what they leave in Handled becomes the
                // signal's result: true stops the key before it reaches the inner widgets.
                KeyRoutedEventArgs args(VirtualKeyFromKeyval(keyval));
                element->_keyDown.Raise(foundation::Object(element->shared_from_this()), args);
                return args.Handled();
            }),
            this);
        AddOwnController(keys);
    }
    return _keyDown.Add(std::move(handler));
}

// Needs no controller, as it goes straight to the event. Handled is not looked at, since there is
// no toolkit event to hold back. Like the controller's path it uses shared_from_this, so the
// element must already be owned by a shared pointer.
void FrameworkElementImpl::RaiseKeyDown(VirtualKey key)
{
    KeyRoutedEventArgs args(key);
    _keyDown.Raise(foundation::Object(shared_from_this()), args);
}

// With the text "Reload" and the accelerator texts A and B the widget shows "Reload (A, B)". An
// empty text removes the tooltip even when there are accelerators, and _toolTip keeps the bare
// text so that the suffix never piles up.
void FrameworkElementImpl::SetToolTip(std::string text)
{
    _toolTip = std::move(text);
    std::string shown = _toolTip;
    if (!_toolTip.empty() && !_acceleratorTexts.empty()) {
        shown += " (";
        for (std::size_t i = 0; i < _acceleratorTexts.size(); ++i)
            shown += (i ? ", " : "") + _acceleratorTexts[i];
        shown += ")";
    }
    gtk_widget_set_tooltip_text(_widget, shown.empty() ? nullptr : shown.c_str());
}

void FrameworkElementImpl::AddKeyboardAccelerator(KeyboardAccelerator const& accelerator)
{
    // Checked before anything is stored, so a refused accelerator leaves neither a key nor a
    // tooltip text behind.
    unsigned keyval = KeyvalFromVirtualKey(accelerator.Key());
    if (!keyval)
        throw foundation::InvalidArgumentError("The keyboard accelerator has no key.");
    // Made with the first accelerator and handed the name the element has by then. It gets a weak
    // reference because the element owns it; a strong one would form a cycle and keep the element
    // alive.
    if (!_keys)
        _keys = std::make_unique<detail::ElementKeys>(weak_from_this(), _name);
    _keys->Add(keyval, GdkModifierTypeFrom(accelerator.Modifiers()));
    _acceleratorTexts.push_back(KeyboardAcceleratorText(accelerator.Modifiers(), accelerator.Key()));
    // Shows the new accelerator in the tooltip. The parameter is taken by value, so _toolTip is
    // copied before it is assigned again.
    SetToolTip(_toolTip);
}

void FrameworkElementImpl::InvokeAccelerator()
{
    gtk_widget_grab_focus(_widget);
}

// Left and right become start and end, which GTK swaps in a right-to-left layout. Fractions of a
// pixel are dropped.
void FrameworkElement::Margin(Thickness const& margin) const
{
    GtkWidget* widget = ImplOf(*this).Widget();
    gtk_widget_set_margin_start(widget, int(margin.Left));
    gtk_widget_set_margin_top(widget, int(margin.Top));
    gtk_widget_set_margin_end(widget, int(margin.Right));
    gtk_widget_set_margin_bottom(widget, int(margin.Bottom));
}

void FrameworkElement::VerticalAlignment(ui::VerticalAlignment alignment) const
{
    // Indexed by the enum's number, so the entries must stay in the order in which the enum
    // declares its values; the same goes for the horizontal table.
    static constexpr GtkAlign align[] = {GTK_ALIGN_START, GTK_ALIGN_CENTER, GTK_ALIGN_END, GTK_ALIGN_FILL};
    gtk_widget_set_valign(ImplOf(*this).Widget(), align[int(alignment)]);
}

void FrameworkElement::HorizontalAlignment(ui::HorizontalAlignment alignment) const
{
    static constexpr GtkAlign align[] = {GTK_ALIGN_START, GTK_ALIGN_CENTER, GTK_ALIGN_END, GTK_ALIGN_FILL};
    gtk_widget_set_halign(ImplOf(*this).Widget(), align[int(alignment)]);
}

void FrameworkElement::MaxWidth(double width) const
{
    ImplOf(*this).SetMaxWidth(width);
}

// GTK treats a size request as a minimum, so the layout may still make the widget wider. The -1
// leaves the height to the content.
void FrameworkElement::Width(double width) const
{
    gtk_widget_set_size_request(ImplOf(*this).Widget(), int(width), -1);
}

// Reads the widget's own flag: an element inside a hidden parent still reports Visible.
ui::Visibility FrameworkElement::Visibility() const
{
    return gtk_widget_get_visible(ImplOf(*this).Widget()) ? ui::Visibility::Visible : ui::Visibility::Collapsed;
}

void FrameworkElement::Visibility(ui::Visibility visibility) const
{
    gtk_widget_set_visible(ImplOf(*this).Widget(), visibility == ui::Visibility::Visible);
}

// The string is also kept in the element, because AccessibleName() reads it from there. The -1
// ends GTK's variable argument list.
void FrameworkElement::AccessibleName(std::string_view name) const
{
    ImplOf(*this).accessibleName = std::string(name);
    gtk_accessible_update_property(GTK_ACCESSIBLE(ImplOf(*this).Widget()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   ImplOf(*this).accessibleName.c_str(), -1);
}

void FrameworkElement::Name(std::string_view name) const
{
    ImplOf(*this).SetName(std::string(name));
}

std::string FrameworkElement::Name() const
{
    return ImplOf(*this).Name();
}

std::string FrameworkElement::AccessibleName() const
{
    return ImplOf(*this).accessibleName;
}

void FrameworkElement::ToolTip(std::string_view text) const
{
    ImplOf(*this).SetToolTip(std::string(text));
}

KeyboardAcceleratorCollection FrameworkElement::KeyboardAccelerators() const
{
    return KeyboardAcceleratorCollection(_impl, ImplOf(*this).keyboardAccelerators);
}

// A false result can mean that the focus is still to come. The handler needs its own id to
// disconnect itself, but the id is known only once connecting returns, so it travels in a heap
// cell. The closure's destroy callback frees that cell, also when the widget goes without ever
// being placed.
bool FrameworkElement::Focus(FocusState) const
{
    GtkWidget* widget = ImplOf(*this).Widget();
    if (gtk_widget_get_root(widget))
        return gtk_widget_grab_focus(widget);
    // Not in a window yet (a page asking while it is being built): the
    // element takes the focus as soon as it is placed in one.
    auto* pending = new gulong(0);
    *pending = g_signal_connect_data(
        widget, "notify::root", G_CALLBACK(+[](GtkWidget* placed, GParamSpec*, gulong* handler) {
            // The root also changes when a widget leaves a window, so a change to null is waited
            // out.
            if (!gtk_widget_get_root(placed))
                return;
            // Disconnecting makes this a one-time request; otherwise each later move into a window
            // would take the focus again.
            g_signal_handler_disconnect(placed, *handler);
            gtk_widget_grab_focus(placed);
        }),
        pending, [](gpointer handler, GClosure*) { delete static_cast<gulong*>(handler); }, GConnectFlags(0));
    return false;
}

foundation::event_token FrameworkElement::KeyDown(KeyEventHandler const& handler) const
{
    return ImplOf(*this).AddKeyDown(handler);
}

} // namespace platform::ui

// The one instantiation that the extern declaration in the header refers to; it stands here, where
// the implementation type is complete.
template class platform::foundation::Handle<platform::ui::FrameworkElementImpl>;
