#pragma once

#include "platform/ui/BrowserCommand.h"

typedef struct _GAction GAction;
typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// The window's action for a command. Whether it is enabled is asked of the
// command each time (the toolkit asks as the key comes, and passes the key
// on when it is not): what makes a command apply (the focus, a load, a
// script dialog, a hidden control) changes with no one signal to follow, and
// a state asked for cannot be out of date. So the action never announces a
// change of "enabled"; nothing in the browser shows it.
GAction* NewCommandAction(GtkWindow* window, BrowserCommand command);

} // namespace platform::ui::detail
