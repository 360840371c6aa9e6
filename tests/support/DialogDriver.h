#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace quorvi::test {

// The toplevel windows open now, oldest first.
std::vector<GtkWindow*> OpenWindows();

// The newest open window that `matches`, or null.
GtkWindow* FindWindow(std::function<bool(GtkWindow*)> const& matches);

// Runs the main loop until such a window is open; null if none came in time.
GtkWindow* WaitForWindow(std::function<bool(GtkWindow*)> const& matches,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether the window is the toolkit's application chooser, which the launcher
// shows for picking an application.
bool IsAppChooser(GtkWindow* window);
// Destroys the application choosers still open (after a failure).
void DestroyAppChoosers();

// An open message dialog (platform::popups::MessageDialog), read and driven
// the way its user would. Keeps the window object alive, not open.
class MessageDialogDriver {
public:
    // The newest open message dialog.
    static std::optional<MessageDialogDriver> Find();
    static std::optional<MessageDialogDriver> WaitFor(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // How many message dialogs are open.
    static std::size_t OpenCount();

    explicit MessageDialogDriver(GtkWindow* window);

    GtkWindow* Window() const { return _window.get(); }
    bool IsOpen() const;
    // The bold heading, empty when the dialog has no title.
    std::string Heading() const;
    std::string WindowTitle() const;
    std::string Content() const;
    std::vector<std::string> ButtonLabels() const;

    // Clicks the button with that label; throws std::runtime_error when the
    // dialog is closed, has no such button, or it cannot be clicked.
    void Click(std::string_view label) const;
    // What the key binding for Escape on the window does; throws when none.
    void PressEscape() const;
    // As the window manager's close button.
    void Close() const;

private:
    platform::foundation::GObjectPtr<GtkWindow> _window;
};

} // namespace quorvi::test
