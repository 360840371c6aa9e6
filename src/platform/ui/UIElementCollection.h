#pragma once

#include "platform/foundation/Vector.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

// The children of a panel, in order; appending shows the element inside it.
using UIElementCollection = foundation::Vector<FrameworkElement>;

} // namespace platform::ui
