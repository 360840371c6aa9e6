#pragma once

typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// The toolkit window behind Window::Current(), or null before it exists.
// For platform code that needs a parent for its own windows (dialogs, pickers).
GtkWindow* CurrentGtkWindow();

} // namespace platform::ui::detail
