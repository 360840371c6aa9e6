#pragma once

typedef struct _GtkWindow GtkWindow;

namespace platform::ui {

// Lets the user close `window` (its close button, the session asking)
// while dialogs of the application are open: they close first, then the
// window. The toolkit would otherwise drop the request, since a modal
// dialog holds the input of every window in its group.
void CloseDialogsOnCloseRequest(GtkWindow* window);

} // namespace platform::ui
