/*
 * Restores the window's size and maximized state from a key file and writes them back as they
 * change. The constructor reads the file and applies it to the window; after that the window's
 * property changes update the kept value in memory and start a one-second timer, which ends in
 * Save(). Reading and writing the text are separate functions that need no window.
 */
#include "platform/ui/WindowState.h"

#include "platform/PackageIdentity.h"
#include "platform/foundation/GLibHolders.h"

#include <gtk/gtk.h>

#include <cerrno>
#include <memory>

namespace platform::ui::detail {
namespace {

constexpr char group[] = "Window";
// Beyond any screen, or too small to use: the default size instead.
constexpr int smallest = 200;
// Both limits are themselves accepted: a width of 200 or 32768 is kept, while 199 or 32769 gives
// up the whole record.
constexpr int largest = 32768;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

} // namespace

std::optional<KeptWindow> ReadKeptWindow(std::string const& text)
{
    KeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr))
        return std::nullopt;
    foundation::GErrorOut width, height, maximized;
    KeptWindow kept;
    kept.width = g_key_file_get_integer(file.get(), group, "width", width.get());
    kept.height = g_key_file_get_integer(file.get(), group, "height", height.get());
    kept.maximized = g_key_file_get_boolean(file.get(), group, "maximized", maximized.get());
    // A missing or malformed number sets its error, so both sizes are required. The maximized flag
    // is optional and falls back to false below.
    if (width.error() || height.error() || kept.width < smallest || kept.height < smallest || kept.width > largest ||
        kept.height > largest)
        return std::nullopt;
    if (maximized.error())
        kept.maximized = false;
    return kept;
}

std::string WriteKeptWindow(KeptWindow const& kept)
{
    KeyFilePtr file(g_key_file_new());
    g_key_file_set_integer(file.get(), group, "width", kept.width);
    g_key_file_set_integer(file.get(), group, "height", kept.height);
    g_key_file_set_boolean(file.get(), group, "maximized", kept.maximized);
    foundation::GCharPtr text(g_key_file_to_data(file.get(), nullptr, nullptr));
    return text ? text.get() : "";
}

std::string KeptWindowFile()
{
    foundation::GCharPtr path(g_build_filename(g_get_user_config_dir(), package::Id, "window-state", nullptr));
    return path.get();
}

WindowState::WindowState(GtkWindow* window, std::string file) : _window(window), _file(std::move(file))
{
    char* contents = nullptr;
    gsize length = 0;
    // A file that cannot be read, as on a first run, is passed over without a message, and the
    // window keeps the size it had.
    if (g_file_get_contents(_file.c_str(), &contents, &length, nullptr)) {
        foundation::GCharPtr owned(contents);
        _kept = ReadKeptWindow(std::string(contents, length));
    }
    if (_kept) {
        gtk_window_set_default_size(window, _kept->width, _kept->height);
        if (_kept->maximized)
            gtk_window_maximize(window);
    }
    // Connected after the kept size is applied, so restoring it does not count as a change.
    char const* watched[] = {"notify::default-width", "notify::default-height", "notify::maximized"};
    for (int i = 0; i < 3; ++i)
        _handlers[i] =
            g_signal_connect_swapped(window, watched[i], G_CALLBACK(+[](WindowState* self) { self->Follow(); }), this);
}

WindowState::~WindowState()
{
    // A change still waiting is dropped here, not written; an owner that wants it kept has to call
    // Save() first.
    if (_pendingSave)
        g_source_remove(_pendingSave);
    for (unsigned long handler : _handlers)
        g_signal_handler_disconnect(_window, handler);
}

// Only while on screen: a window going away reports itself unmaximized.
void WindowState::Follow()
{
    if (!gtk_widget_get_mapped(GTK_WIDGET(_window)))
        return;
    KeptWindow now;
    gtk_window_get_default_size(_window, &now.width, &now.height);
    now.maximized = gtk_window_is_maximized(_window);
    // The size to come back to from maximized is the one before it.
    if (now.maximized && _kept) {
        // Only the flag changes: a window kept as 1000 by 700 and then maximized stays 1000 by 700
        // with maximized true, so unmaximizing in the next run has a size to return to.
        _kept->maximized = true;
        SaveSoon();
        return;
    }
    if (now.width < smallest || now.height < smallest)
        return;
    _kept = now;
    SaveSoon();
}

// Also while the window is open, at most once a second: a browser that is
// killed keeps its size too.
void WindowState::SaveSoon()
{
    // Further changes join the timer already running: changes at 0, 0.3 and 0.9 seconds give one
    // write, holding the last of them.
    if (_pendingSave)
        return;
    _pendingSave = g_timeout_add_seconds(
        1,
        [](gpointer self) -> gboolean {
            // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared first; Save() then
            // has nothing to cancel, and a later change can start a new timer.
            static_cast<WindowState*>(self)->_pendingSave = 0;
            static_cast<WindowState*>(self)->Save();
            return G_SOURCE_REMOVE;
        },
        this);
}

void WindowState::Save()
{
    // Writing now covers the waiting change as well, so its timer is cancelled.
    if (_pendingSave)
        g_source_remove(std::exchange(_pendingSave, 0));
    if (!_kept)
        return;
    foundation::GCharPtr folder(g_path_get_dirname(_file.c_str()));
    // Also succeeds when the folder already exists; one made here is open to its user alone.
    if (g_mkdir_with_parents(folder.get(), 0700) != 0) {
        g_printerr("The window's size could not be kept in %s: %s\n", folder.get(), g_strerror(errno));
        return;
    }
    foundation::GErrorOut error;
    // Writes a temporary file and renames it into place, so a failed write leaves the earlier one
    // whole.
    if (!g_file_set_contents(_file.c_str(), WriteKeptWindow(*_kept).c_str(), -1, error.get()))
        g_printerr("The window's size could not be kept: %s\n", error.Message().c_str());
}

} // namespace platform::ui::detail
