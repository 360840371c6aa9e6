#include "platform/ui/KeyboardAccelerator.h"

#include "platform/foundation/Errors.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/KeyMapping.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

struct KeyboardAcceleratorImpl final : foundation::ObjectImpl {
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Input.KeyboardAccelerator"; }

    VirtualKey key = VirtualKey::None;
    VirtualKeyModifiers modifiers = VirtualKeyModifiers::None;
};

KeyboardAcceleratorImpl& ImplOf(foundation::Object const& handle)
{
    return foundation::ImplOfHandle<KeyboardAcceleratorImpl>(handle, "keyboard accelerator");
}

} // namespace

KeyboardAccelerator::KeyboardAccelerator() : Object(std::make_shared<KeyboardAcceleratorImpl>()) {}

bool KeyboardAccelerator::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<KeyboardAcceleratorImpl const*>(object) != nullptr;
}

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

void KeyboardAcceleratorCollection::Append(KeyboardAccelerator const& accelerator) const
{
    if (!accelerator)
        throw foundation::InvalidArgumentError("The keyboard accelerator is null.");
    unsigned keyval = KeyvalFromVirtualKey(accelerator.Key());
    if (!keyval)
        throw foundation::InvalidArgumentError("The keyboard accelerator has no key.");
    _element->AddKeyboardAccelerator(accelerator, keyval, GdkModifierTypeFrom(accelerator.Modifiers()),
                                     KeyboardAcceleratorText(accelerator.Modifiers(), accelerator.Key()));
}

uint32_t KeyboardAcceleratorCollection::Size() const
{
    return uint32_t(_element->keyboardAccelerators.size());
}

KeyboardAccelerator KeyboardAcceleratorCollection::GetAt(uint32_t index) const
{
    if (index >= _element->keyboardAccelerators.size())
        throw foundation::OutOfRangeError(index, _element->keyboardAccelerators.size());
    return _element->keyboardAccelerators[index];
}

} // namespace platform::ui
