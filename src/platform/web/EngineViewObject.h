#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// The engine's view, made (floating) as a group for assistive technology.
// The engine makes it a generic element, and GTK 4.14 and later, as ARIA
// says, give a generic element no name: the name the browser gives the
// view ("Веб-страница") would not be heard there. GTK 4.8 names either.

// In the browser's shared network session, on a web process of its own.
GtkWidget* NewSessionEngineView();
// Sharing `related`'s session and web process.
GtkWidget* NewRelatedEngineView(WebKitWebView* related);

} // namespace platform::web
