#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace quorvi::test {

// Where the browser saves downloads, found as it finds it: the configured
// XDG download folder, or Downloads in HOME.
std::filesystem::path DownloadsFolder();

// The names of what the Downloads folder holds now (none when it is missing).
std::set<std::string> DownloadedNames();

} // namespace quorvi::test
