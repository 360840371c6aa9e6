#pragma once

#include "platform/ui/Markup.h"
#include "platform/ui/Page.h"

#include <string_view>

namespace platform::ui {

// Builds `page`'s element tree from markup text, handing each element that
// carries a connection id to `connector` (when there is one). Markup it
// cannot build is an error (PlatformError) that names the line, and the
// attribute and element where one is at fault.
void LoadMarkup(PageBase& page, IComponentConnector* connector, std::string_view markup);

} // namespace platform::ui
