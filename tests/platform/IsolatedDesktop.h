#pragma once

#include <filesystem>
#include <string>

#include "support/LaunchRecorder.h"

namespace quorvi::test {

// This test binary's own desktop session, set up before main(): HOME and the
// XDG directories point into a temporary folder (removed at exit), so no test
// reads or writes the real ones, and GLib caches these values before any test
// could change them. It holds the launch recorder (see LaunchRecorder.h),
// which records into LaunchRecord().
struct IsolatedDesktop {
    static std::filesystem::path Root();
    static std::filesystem::path Home();
    static std::filesystem::path ConfigHome();
    static std::filesystem::path LaunchRecord();
};

} // namespace quorvi::test
