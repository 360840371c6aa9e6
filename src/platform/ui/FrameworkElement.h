/*
 * Declares the handle through which code lays out, names, shows and focuses an element, and the
 * arguments its key handlers receive. The methods are const because they act on the implementation
 * behind the handle and leave the handle itself as it is. A KeyDown handler answers through the
 * arguments it is given, not through a return value.
 */
#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Handle.h"
#include "platform/ui/KeyboardAccelerator.h"
#include "platform/ui/Types.h"

#include <string>
#include <string_view>

namespace platform::ui {

class FrameworkElementImpl;

class RoutedEventArgs {};

class KeyRoutedEventArgs {
public:
    explicit KeyRoutedEventArgs(VirtualKey key) : _key(key) {}
    VirtualKey Key() const noexcept { return _key; }
    bool Handled() const noexcept { return _handled; }
    void Handled(bool handled) const noexcept { _handled = handled; }

private:
    VirtualKey _key;
    // Mutable because handlers get the arguments by const reference and must still be able to mark
    // the key as handled. It starts false, so a key that no handler claims goes on to the inner
    // widgets.
    mutable bool _handled = false;
};

using RoutedEventHandler = foundation::Delegate<foundation::Object const&, RoutedEventArgs const&>;
using KeyEventHandler = foundation::Delegate<foundation::Object const&, KeyRoutedEventArgs const&>;

// Base of every element handle: layout, visibility, focus and keys.
class FrameworkElement : public foundation::Handle<FrameworkElementImpl> {
public:
    using Handle::Handle;

    void Margin(Thickness const& margin) const;
    void VerticalAlignment(ui::VerticalAlignment alignment) const;
    void HorizontalAlignment(ui::HorizontalAlignment alignment) const;
    void MaxWidth(double width) const;
    // The width is cut to whole pixels.
    void Width(double width) const;
    ui::Visibility Visibility() const;
    void Visibility(ui::Visibility visibility) const;

    // The element's name (x:Name in the markup).
    void Name(std::string_view name) const;
    std::string Name() const;
    // The accessible name and the tooltip (AutomationProperties.Name, ToolTipService.ToolTip).
    void AccessibleName(std::string_view name) const;
    std::string AccessibleName() const;
    void ToolTip(std::string_view text) const;

    KeyboardAcceleratorCollection KeyboardAccelerators() const;

    // Before the element is in a window this returns false and the focus follows once it is placed
    // there, so false is not a final refusal.
    bool Focus(FocusState state) const;

    foundation::event_token KeyDown(KeyEventHandler const& handler) const;
};

} // namespace platform::ui

// Keeps including files from instantiating the handle themselves.
extern template class platform::foundation::Handle<platform::ui::FrameworkElementImpl>;
