#pragma once

#include "platform/foundation/Handle.h"
#include "platform/foundation/Vector.h"
#include "platform/ui/Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::ui {

struct KeyboardAcceleratorImpl;

// A key combination that, pressed anywhere in the window, invokes the element
// it belongs to: a button is pressed (its Click handlers run, as for a click),
// a text box takes the focus with its text selected, anything else takes the
// focus.
class KeyboardAccelerator : public foundation::Handle<KeyboardAcceleratorImpl> {
public:
    using Handle::Handle;
    KeyboardAccelerator();

    VirtualKey Key() const;
    void Key(VirtualKey key) const;
    VirtualKeyModifiers Modifiers() const;
    void Modifiers(VirtualKeyModifiers modifiers) const;
};

// An element's accelerators. Appending one makes it work and names it in the
// element's tooltip, as in "Новая вкладка (Ctrl+T)".
using KeyboardAcceleratorCollection = foundation::Vector<KeyboardAccelerator>;

// How the combination is written for people: "Ctrl+T", "Alt+←", "F6".
std::string KeyboardAcceleratorText(VirtualKeyModifiers modifiers, VirtualKey key);

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::KeyboardAcceleratorImpl>;
