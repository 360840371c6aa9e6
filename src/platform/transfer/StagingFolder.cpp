/*
 * Makes, locks and removes the temporary folders that downloads are written into. An exclusive
 * flock on the folder's own descriptor marks it as in use: Make takes it just after creating the
 * folder, and the object keeps it until Remove has deleted the folder. The sweep tries the same
 * lock without waiting and clears only folders where it gets it; the kernel drops a dead process's
 * locks, so what that process left behind can be collected. Both sides compare the open folder
 * with what its path names now, since either may act between the other's steps.
 */
#include "platform/transfer/StagingFolder.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/storage/OffMainLoop.h"

#include <glib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace platform::transfer::detail {
namespace {

using storage::detail::UniqueFd;

// Make's template spells this prefix out again, so the two have to change together, or the sweep
// no longer recognises the folders.
constexpr std::string_view namePrefix = "quorvi-download-";
// g_mkdtemp's six letters and digits.
constexpr std::size_t randomPart = 6;

bool IsStagingName(std::string_view name)
{
    // 16 + 6 = 22 characters: "quorvi-download-a1B2c3" passes, while one character fewer or a '-'
    // among the last six fails.
    if (name.size() != namePrefix.size() + randomPart || name.substr(0, namePrefix.size()) != namePrefix)
        return false;
    for (char c : name.substr(namePrefix.size()))
        if (!g_ascii_isalnum(c))
            return false;
    return true;
}

bool SameFile(struct stat const& a, struct stat const& b)
{
    // Inode numbers are unique only within one file system, hence the device too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Unlinks everything but folders inside `folder`, never following a link.
void Empty(int folder)
{
    // closedir closes the descriptor it was given, so it gets a duplicate and the caller's, with
    // its lock, stays open. Duplicates share one read position, hence the rewind.
    int listed = ::dup(folder);
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    ::rewinddir(entries);
    while (dirent* entry = ::readdir(entries)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// A folder of `parent`'s that is ours and abandoned goes; anything else
// stays as it is.
void RemoveIfAbandoned(int parent, char const* name)
{
    // Everything after this works on the open descriptor, so the folder checked is the one locked
    // and emptied, even if the name changes meanwhile.
    UniqueFd folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status = {};
    if (!folder || ::fstat(folder.get(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return;
    // Whoever holds the lock still uses the folder.
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    Empty(folder.get());
    // The name may lead elsewhere by now; it is removed only if it still means the folder locked
    // above.
    struct stat now = {};
    if (::fstatat(parent, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, status))
        ::unlinkat(parent, name, AT_REMOVEDIR);
}

void RemoveAbandoned(std::string const& parentPath)
{
    UniqueFd parent(::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int listed = parent ? ::dup(parent.get()) : -1;
    DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (dirent* entry = ::readdir(entries))
        if (IsStagingName(entry->d_name))
            RemoveIfAbandoned(parent.get(), entry->d_name);
    ::closedir(entries);
}

} // namespace

StagingFolder::StagingFolder(UniqueFd folder, std::string path) : _folder(std::move(folder)), _path(std::move(path)) {}

std::optional<StagingFolder> StagingFolder::Make(std::string const& parent, int& error)
{
    g_mkdir_with_parents(parent.c_str(), 0700);
    // A sweep may take a folder between its making and its locking: that
    // one is left to the sweep, and another made.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Built anew for each attempt, because g_mkdtemp_full writes the chosen name over the X's.
        foundation::GCharPtr path(g_build_filename(parent.c_str(), "quorvi-download-XXXXXX", nullptr));
        if (!g_mkdtemp_full(path.get(), 0700)) {
            error = errno;
            return std::nullopt;
        }
        UniqueFd folder(::open(path.get(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder) {
            error = errno;
            return std::nullopt;
        }
        struct stat held = {};
        struct stat named = {};
        // A sweep can win in two ways: it holds the lock now, or it has already deleted the
        // folder, and then the path is gone or names another inode.
        if (::flock(folder.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(folder.get(), &held) == 0 &&
            ::lstat(path.get(), &named) == 0 && SameFile(held, named))
            return StagingFolder(std::move(folder), path.get());
    }
    error = EBUSY;
    return std::nullopt;
}

StagingFolder& StagingFolder::operator=(StagingFolder&& other) noexcept
{
    // Without this check, assigning an object to itself would delete its own folder.
    if (this != &other) {
        Remove();
        _folder = std::move(other._folder);
        _path = std::move(other._path);
    }
    return *this;
}

StagingFolder::~StagingFolder()
{
    Remove();
}

void StagingFolder::Remove() noexcept
{
    // No descriptor means no folder to remove, as after a move that empties the source.
    if (!_folder)
        return;
    Empty(_folder.get());
    ::rmdir(_path.c_str());
    // Last, the lock.
    _folder = UniqueFd();
}

std::string StagingParent()
{
    // GLib falls back to the user's cache folder when XDG_RUNTIME_DIR is not set.
    return g_get_user_runtime_dir();
}

void RemoveAbandonedStagingFolders(std::string parent, std::function<void()> done)
{
    storage::detail::RunOffMainLoop([parent = std::move(parent)] { RemoveAbandoned(parent); }, std::move(done));
}

} // namespace platform::transfer::detail
