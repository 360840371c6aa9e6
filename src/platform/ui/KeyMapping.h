#pragma once

#include "platform/ui/Types.h"

namespace platform::ui {

// The virtual key of a toolkit key value (both Enter keys are Enter; letters
// and digits map to their upper-case ASCII codes, as the platform's keys do).
VirtualKey VirtualKeyFromKeyval(unsigned int keyval);

// The other way, for keyboard accelerators: the toolkit key value of a
// virtual key (0 when it has none) and the toolkit modifier mask.
unsigned int KeyvalFromVirtualKey(VirtualKey key);
unsigned int GdkModifierTypeFrom(VirtualKeyModifiers modifiers);

} // namespace platform::ui
