#pragma once

#include "platform/foundation/Vector.h"
#include "platform/popups/UICommand.h"

#include <memory>

namespace platform::popups {

// The commands of a message dialog, in the order of their buttons.
class UICommandVector : public foundation::Vector<IUICommand> {
public:
    UICommandVector()
        : Vector(std::make_shared<foundation::VectorStore<IUICommand>>(
              "A null command cannot be added to a message dialog."))
    {
    }
};

} // namespace platform::popups
