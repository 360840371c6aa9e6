#include "platform/engine/RuntimeFolderRoom.h"

#include "platform/storage/UniqueFd.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform::engine::detail {
namespace {

// Each of the engine's small files and folders takes a page (4 KiB) of a
// tmpfs or a block of a disk file system: two files and two folders at most.
constexpr std::size_t engineBytes = 4 * 4096;

} // namespace

bool HasRoomForWebProcess(std::string const& folder)
{
    // A file of that size, its name removed as soon as it exists: its room
    // goes with the descriptor.
    std::string path = folder + "/.quorvi-room-XXXXXX";
    storage::detail::UniqueFd file(g_mkstemp_full(path.data(), O_RDWR | O_CLOEXEC, 0600));
    if (!file)
        return false;
    g_unlink(path.c_str());
    static constexpr std::array<char, engineBytes> zeros{};
    std::size_t written = 0;
    while (written < zeros.size()) {
        ssize_t wrote = write(file.get(), zeros.data() + written, zeros.size() - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        written += std::size_t(wrote);
    }
    return true;
}

bool RuntimeFolderHasRoomForWebProcess()
{
    return HasRoomForWebProcess(g_get_user_runtime_dir());
}

} // namespace platform::engine::detail
