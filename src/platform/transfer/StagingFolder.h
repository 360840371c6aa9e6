#pragma once

// The folders in the user's runtime folder where the engine writes
// downloads before they are copied into the Downloads folder. Each one is
// locked (flock) by the browser that made it for as long as it is in use,
// so that one left behind by a browser that has ended (killed, crashed) can
// be told from one that a running browser, of this session or of another
// that shares the runtime folder, still writes into.

#include "platform/storage/UniqueFd.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::transfer::detail {

class StagingFolder {
public:
    // A new, empty, locked folder in `parent` (made when missing). When none
    // can be made: nothing, and the errno of why in `error`.
    static std::optional<StagingFolder> Make(std::string const& parent, int& error);

    StagingFolder(StagingFolder&&) = default;
    // The folder held until now is removed first.
    StagingFolder& operator=(StagingFolder&& other) noexcept;
    // Removes what the folder holds and the folder, then lets the lock go.
    ~StagingFolder();

    std::string const& Path() const { return _path; }

private:
    StagingFolder(storage::detail::UniqueFd folder, std::string path);
    void Remove() noexcept;

    storage::detail::UniqueFd _folder; // holds the lock
    std::string _path;
};

// The user's runtime folder, where staging folders are made.
std::string StagingParent();

// Removes, on a worker thread, the staging folders in `parent` that are
// abandoned: named as this browser names them, owned by this user, real
// folders (never followed through a symbolic link) and locked by no one.
// `done`, if given, runs from the main loop once all have been looked at.
void RemoveAbandonedStagingFolders(std::string parent, std::function<void()> done = {});

} // namespace platform::transfer::detail
