#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform::web {

// The widget of a web view element (floating): the engine's view, with
// widgets laid over it (each at its own alignment, the last on top). Taking
// the focus, it gives it to the page; a screen reader sees a group around
// the page rather than a control. (The toolkit's own overlay can neither
// be told to pass the focus on nor be derived from.)
GtkWidget* NewWebViewOverlay(GtkWidget* page);
void LayOverPage(GtkWidget* overlay, GtkWidget* widget);

} // namespace platform::web
