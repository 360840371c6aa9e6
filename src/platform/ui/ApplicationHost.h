#pragma once

#include <gtk/gtk.h>

namespace platform::ui::detail {

// The toolkit application while Application::Start runs, or null.
GtkApplication* RunningGtkApplication();

// For a process that runs no Application::Start (the UI tests): the windows
// made from now on belong to `application`, already registered, and so have
// the browser's keys exactly as the program's window has them. Null ends it.
void UseGtkApplication(GtkApplication* application);

} // namespace platform::ui::detail
