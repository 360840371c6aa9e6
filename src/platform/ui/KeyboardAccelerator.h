#pragma once

#include "platform/foundation/Object.h"
#include "platform/ui/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {

class FrameworkElementImpl;

// A key combination that, pressed anywhere in the window, invokes the element
// it belongs to: a button is pressed (its Click handlers run, as for a click),
// a text box takes the focus with its text selected, anything else takes the
// focus.
class KeyboardAccelerator : public foundation::Object {
public:
    KeyboardAccelerator();
    KeyboardAccelerator(std::nullptr_t) {}
    explicit KeyboardAccelerator(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    VirtualKey Key() const;
    void Key(VirtualKey key) const;
    VirtualKeyModifiers Modifiers() const;
    void Modifiers(VirtualKeyModifiers modifiers) const;
};

// An element's accelerators. Appending one makes it work and names it in the
// element's tooltip, as in "Новая вкладка (Ctrl+T)".
class KeyboardAcceleratorCollection {
public:
    explicit KeyboardAcceleratorCollection(std::shared_ptr<FrameworkElementImpl> element) : _element(std::move(element)) {}

    void Append(KeyboardAccelerator const& accelerator) const;
    uint32_t Size() const;
    KeyboardAccelerator GetAt(uint32_t index) const;

private:
    std::shared_ptr<FrameworkElementImpl> _element;
};

// How the combination is written for people: "Ctrl+T", "Alt+←", "F6".
std::string KeyboardAcceleratorText(VirtualKeyModifiers modifiers, VirtualKey key);

} // namespace platform::ui
