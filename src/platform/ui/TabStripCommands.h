#pragma once

typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// What the browser's tab keys do to the tab strip (a Pivot) on screen in
// the window: select the tab `step` places after the selected one, round
// from the last to the first and back; press the selected tab's close
// button, as a click does (in Pivot.cpp, which knows the strip). They apply
// while the strip takes input and has a selected tab (and, for closing,
// that tab's close button takes input).
bool CanStepTabs(GtkWindow* window);
void StepTabs(GtkWindow* window, int step);
bool CanCloseSelectedTab(GtkWindow* window);
void CloseSelectedTab(GtkWindow* window);
// Select the tab at `index` (from 0; -1 for the last), when there is one.
bool CanSelectTab(GtkWindow* window, int index);
void SelectTab(GtkWindow* window, int index);
// Bring back the tab closed last, or the last session's tabs (ReopenedTabs.h).
bool CanReopenTab(GtkWindow* window);
void ReopenTab(GtkWindow* window);

} // namespace platform::ui::detail
