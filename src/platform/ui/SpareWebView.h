#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform::ui::detail {

// A new engine view in the shared session (floating), on the web process
// kept ready for it when there is one.
GtkWidget* NewEngineView();

// After a page has loaded: keeps a web process ready for the next new tab,
// unless the runtime folder is too full to start one.
void PrepareSpareView();

// Whether a web process is kept ready for the next new tab.
bool HasSpareView();

} // namespace platform::ui::detail
