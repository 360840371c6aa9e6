#pragma once

#include "platform/ui/Types.h"

namespace platform::ui {

// The virtual key of a toolkit key value (both Enter keys are Enter; letters
// and digits map to their upper-case ASCII codes, as the platform's keys do).
VirtualKey VirtualKeyFromKeyval(unsigned int keyval);

} // namespace platform::ui
