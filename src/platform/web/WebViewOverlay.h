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

// Adds the style sheet `text` to the whole display, for as long as the
// process runs: once per sheet (each caller keeps its own once).
void AddDisplayStyleSheet(char const* text);

// The look of a panel laid over the page: hanging from its top edge, with
// room around what it holds (more for a question's text than for a field).
enum class PanelRoom { Field, Text };
void LookOverPage(GtkWidget* panel, PanelRoom room);
// The look of a small text in the bottom left corner of the page.
void LookAtPageCorner(GtkWidget* widget);

} // namespace platform::web
