#pragma once

#include <gtk/gtk.h>

namespace platform::ui::detail {

// The toolkit application while Application::Start runs, or null.
GtkApplication* RunningGtkApplication();

} // namespace platform::ui::detail
