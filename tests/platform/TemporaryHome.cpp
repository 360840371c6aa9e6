/*
 * Gives a test its own HOME inside the isolated session and restores the session's home on
 * destruction, reloading GLib's cached folders after each change.
 */
#include "TemporaryHome.h"

#include "support/Files.h"
#include "support/IsolatedDesktop.h"

#include <glib.h>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

fs::path UserDirs()
{
    return IsolatedDesktop::ConfigHome() / "user-dirs.dirs";
}

} // namespace

TemporaryHome::TemporaryHome()
{
    // Numbers the folders homes/1, homes/2 and so on, so successive tests do not share one.
    static int made = 0;
    _path = IsolatedDesktop::Root() / "homes" / std::to_string(++made);
    fs::remove_all(_path);
    fs::create_directories(_path);
    g_setenv("HOME", _path.c_str(), TRUE);
    fs::remove(UserDirs());
    // Must come last: GLib rereads HOME and user-dirs.dirs here, so both have to be settled first.
    g_reload_user_special_dirs_cache();
}

TemporaryHome::~TemporaryHome()
{
    g_setenv("HOME", IsolatedDesktop::Home().c_str(), TRUE);
    std::error_code ignored;
    fs::remove(UserDirs(), ignored);
    g_reload_user_special_dirs_cache();
    fs::remove_all(_path, ignored);
}

void TemporaryHome::ConfigureDownloads(fs::path const& folder)
{
    WriteFile(UserDirs(), "XDG_DOWNLOAD_DIR=\"" + folder.string() + "\"\n");
    g_reload_user_special_dirs_cache();
}

} // namespace quorvi::test
