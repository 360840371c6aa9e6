#pragma once

#include "support/BrowserFixture.h"

#include <functional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace quorvi::test {

// A running browser whose window has the input focus, for real key presses
// through the X server (xdotool), as a person types them. Without a window
// manager nothing gives the window the input focus, so the fixture does.
class FocusedBrowserTest : public BrowserTest {
protected:
    void SetUp() override;

    // Presses the keys and runs the loop until `done` holds.
    static bool Press(std::string const& keys, std::function<bool()> const& done);

    // The widget with the keyboard focus in the window.
    GtkWidget* Focused() const;
    bool AddressBoxReadyToTypeOver() const;
};

// What `script` gives in the page, as text ("" when it fails).
std::string PageScriptResult(WebKitWebView* view, std::string const& script);

} // namespace quorvi::test
