#include "platform/engine/SiteDataFolder.h"

#include "platform/storage/UniqueFd.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::engine {
namespace {

using storage::detail::UniqueFd;

UniqueFd OpenFolder(std::string const& folder)
{
    return UniqueFd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::string Reason(int error)
{
    return g_strerror(error);
}

} // namespace

std::string PrepareSiteDataFolder(std::string const& folder)
{
    struct stat entry = {};
    bool const present = lstat(folder.c_str(), &entry) == 0;

    // A link is followed: the folder it leads to is held to the same rules.
    UniqueFd opened = OpenFolder(folder);
    if (!opened && errno == ENOENT && !present) {
        // The XDG base directories are created readable by their owner only.
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
            return Reason(errno);
        opened = OpenFolder(folder);
    }
    if (!opened)
        return Reason(errno);

    struct stat found = {};
    if (fstat(opened.get(), &found) != 0)
        return Reason(errno);
    // Cookies are as good as a password: nobody else may read them.
    if (found.st_uid != geteuid())
        return "it belongs to another user";
    if ((found.st_mode & 077) != 0 && fchmod(opened.get(), 0700) != 0)
        return Reason(errno);
    if (faccessat(AT_FDCWD, folder.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) != 0)
        return Reason(errno);
    return "";
}

} // namespace platform::engine
