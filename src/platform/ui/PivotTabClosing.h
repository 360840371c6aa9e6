#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform::ui::detail {

// Closes the tab of a Pivot that shows `content` (the widget of an element in
// the tab) as a press on its close button does, so that whatever the
// button's handlers do happens, closing the last tab included. It happens
// soon after, from the main loop: the caller may be inside a call of the
// engine's about the very view that goes. A tab that was in front hands the
// front back to the one that was in front before it. Nothing happens when no
// tab shows `content` by then.
void CloseTabShowing(GtkWidget* content);

} // namespace platform::ui::detail
