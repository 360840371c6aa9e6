#pragma once

#include <optional>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace platform::ui::detail {

// The main window's size and whether it was maximized, kept between runs.
struct KeptWindow {
    int width = 0;
    int height = 0;
    bool maximized = false;
};

// Read from and written to a key file's text; a file that cannot be read,
// or a size no screen has, gives nothing.
std::optional<KeptWindow> ReadKeptWindow(std::string const& text);
std::string WriteKeptWindow(KeptWindow const& kept);

// $XDG_CONFIG_HOME/<application id>/window-state
std::string KeptWindowFile();

// Gives the window the size and state of the last run, follows them while
// it is on screen (its size as not maximized, as the toolkit keeps it in
// its default size), and writes them down a second after they change and
// when Save is asked (the window closing). Nothing read or written stops the window: a failure is one
// line on stderr.
class WindowState {
public:
    WindowState(GtkWindow* window, std::string file);
    ~WindowState();
    WindowState(WindowState const&) = delete;
    WindowState& operator=(WindowState const&) = delete;

    void Save();

private:
    void Follow();
    void SaveSoon();

    GtkWindow* _window; // owns us, through its element
    std::string _file;
    std::optional<KeptWindow> _kept;
    unsigned _pendingSave = 0;
    unsigned long _handlers[3] = {};
};

} // namespace platform::ui::detail
