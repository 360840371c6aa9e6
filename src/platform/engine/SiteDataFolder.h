#pragma once

#include <string>

namespace platform::engine {

// Makes `folder` ready to hold the site data of the browsing session:
// created if missing (with any missing parents) for its owner alone, and
// narrowed to its owner if it is a folder of ours that others may enter. A
// symbolic link in its place is followed, and the folder it leads to held
// to the same: ours, and narrowed. Gives why the folder cannot be used
// (another user's, say), or "" when it can.
std::string PrepareSiteDataFolder(std::string const& folder);

} // namespace platform::engine
