/*
 * Locates the folder downloads go to and lists the names in it, so that a test can compare the
 * listing before and after.
 */
#include "support/DownloadsFolder.h"

#include <glib.h>

namespace quorvi::test {

namespace fs = std::filesystem;

fs::path DownloadsFolder()
{
    if (char const* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return configured;
    char const* home = g_getenv("HOME");
    // An empty HOME counts as unset.
    return fs::path(home && *home ? home : g_get_home_dir()) / "Downloads";
}

std::set<std::string> DownloadedNames()
{
    std::set<std::string> names;
    std::error_code missing;
    // With an error code, a folder that cannot be opened yields an empty range instead of an
    // exception.
    for (auto const& entry : fs::directory_iterator(DownloadsFolder(), missing))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace quorvi::test
