#pragma once

#include "platform/ui/BrowserCommand.h"

#include <memory>

namespace platform::foundation {
class ObjectImpl;
}

namespace platform::ui::detail {

// The browser's own rows of its key map: the page's and the tab strip's.
std::vector<BrowserCommand> const& BrowserCommands();

// The row of the keys the markup declares on an element (its
// KeyboardAccelerators), named `name`: they press the element.
BrowserCommand MarkupCommand(std::weak_ptr<foundation::ObjectImpl> element, std::string name,
                             std::vector<std::string> keys);

} // namespace platform::ui::detail
