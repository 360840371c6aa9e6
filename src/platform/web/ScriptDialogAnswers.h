#pragma once

typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace platform::web {

// Answers a script dialog that is not shown, as a person who dismisses it
// would: an alert is dismissed, a confirm answered no, a prompt gets null,
// and leaving the page is allowed.
void SetRefusedAnswer(WebKitScriptDialog* dialog);

// Closes the script dialog the engine shows over `view`, if any, as Escape
// in it does: dismissed, answered no, or staying on the page.
void CloseShownDialog(WebKitWebView* view);

// Whether the engine shows a script dialog over `view`, which the page waits
// for.
bool ShowsScriptDialog(WebKitWebView* view);

// Whether `widget` is, or is inside, a script dialog the engine shows over
// `view`.
bool IsInScriptDialog(WebKitWebView* view, GtkWidget* widget);

} // namespace platform::web
