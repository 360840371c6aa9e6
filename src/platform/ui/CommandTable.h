#pragma once

#include "platform/ui/BrowserCommand.h"

typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// Every command the browser answers: the rows of BrowserCommands.cpp and
// those read from the markup, each the window's action "win.<name>" with
// its keys as the application's accelerators for it. The toolkit's window
// of an application takes those keys ahead of the focused widget (so a page
// cannot swallow them) and asks the action whether it applies; a window
// without an application (or another window, such as a message dialog) has
// none of them.

// Makes every command one of the window's actions.
void InstallCommands(GtkWindow* window);

// A row read from the markup, added (or replacing the one `owner` added
// before) in the table and in the current window.
void SetMarkupCommand(void const* owner, BrowserCommand command);
void RemoveMarkupCommands(void const* owner);

} // namespace platform::ui::detail
