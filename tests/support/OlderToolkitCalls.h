#pragma once

typedef struct _GAppInfo GAppInfo;
typedef struct _GtkNative GtkNative;
typedef struct _GtkWindow GtkWindow;

namespace quorvi::test {

// The toolkit calls that tests still need and newer GTK deprecates with no
// replacement (the X11 backend's window ids from 4.18, the dialog API from
// 4.10), kept in one place.

// The X window of a shown native (window or popover), for xdotool.
unsigned long XWindowOf(GtkNative* native);

// Answers a GtkDialog (the application chooser, the print dialog) as its
// buttons would.
void RespondToDialog(GtkWindow* dialog, int response);

// The application an application chooser has selected (a new reference), or
// null.
GAppInfo* SelectedApplication(GtkWindow* chooser);

} // namespace quorvi::test
