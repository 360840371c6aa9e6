/*
 * Keeps a key and its modifiers behind a KeyboardAccelerator handle. Setting them only stores the
 * values; an element reads them when the accelerator is added to it, so both have to be set before
 * that.
 */
#include "platform/ui/KeyboardAccelerator.h"

#include "platform/foundation/HandleMembers.h"

namespace platform::ui {

struct KeyboardAcceleratorImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "keyboard accelerator";
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Input.KeyboardAccelerator"; }

    // An accelerator left at None is refused when it is added to an element.
    VirtualKey key = VirtualKey::None;
    VirtualKeyModifiers modifiers = VirtualKeyModifiers::None;
};

KeyboardAccelerator::KeyboardAccelerator() : Handle(std::make_shared<KeyboardAcceleratorImpl>()) {}

VirtualKey KeyboardAccelerator::Key() const
{
    return ImplOf(*this).key;
}

void KeyboardAccelerator::Key(VirtualKey key) const
{
    ImplOf(*this).key = key;
}

VirtualKeyModifiers KeyboardAccelerator::Modifiers() const
{
    return ImplOf(*this).modifiers;
}

void KeyboardAccelerator::Modifiers(VirtualKeyModifiers modifiers) const
{
    ImplOf(*this).modifiers = modifiers;
}

} // namespace platform::ui

// Has to be in this file, the only place where KeyboardAcceleratorImpl is complete.
template class platform::foundation::Handle<platform::ui::KeyboardAcceleratorImpl>;
