#pragma once

#include "platform/ui/FrameworkElement.h"
#include "platform/ui/WebView.h"

#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace quorvi::test {

// The toolkit widget behind an element, to drive and read it as a user would.
GtkWidget* WidgetOf(platform::ui::FrameworkElement const& element);

// The engine's own view inside a web view element.
WebKitWebView* EngineViewOf(platform::ui::WebView const& view);

// Clicks a button.
void Click(platform::ui::FrameworkElement const& button);

// Delivers a key press to the element's key handlers (as the toolkit does
// for a real key), then lets the element's own widgets see it too.
void PressKey(platform::ui::FrameworkElement const& element, unsigned int keyval);

bool HasFocusWithin(platform::ui::FrameworkElement const& element);

// The first widget below `widget` (itself included) that `matches`.
GtkWidget* Descendant(GtkWidget* widget, std::function<bool(GtkWidget*)> const& matches);

// A real press of the first pointer button, through the X server, in the
// middle of `widget`. Without a window manager the window sits at the
// screen's origin.
bool ClickMiddleOf(GtkWidget* widget);
// The pointer moved, through the X server, to the point of `widget` at these
// fractions of its width and height.
bool MovePointerOver(GtkWidget* widget, double acrossWidth, double downHeight);
// The same with pointer button `button` (1 to 3), the keys `held` (as
// xdotool names them: "ctrl", "shift") held down around it.
bool ClickMiddleOf(GtkWidget* widget, int button, std::vector<std::string> const& held);

// What a window manager sends when the user clicks a window's close button
// (WM_DELETE_WINDOW), to the X window `xid`, over a connection of its own.
void RequestCloseAsWindowManager(unsigned long xid);
void RequestCloseAsWindowManager(GtkWindow* window);

} // namespace quorvi::test
