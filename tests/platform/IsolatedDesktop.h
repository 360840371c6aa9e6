#pragma once

#include <filesystem>
#include <string>

namespace quorvi::test {

// This test binary's own desktop session, set up before main(): HOME and the
// XDG directories point into a temporary folder (removed at exit), so no test
// reads or writes the real ones, and GLib caches these values before any test
// could change them. It holds one application, the launch recorder, which
// appends the path of each file it is started for to LaunchRecord().
struct IsolatedDesktop {
    static std::filesystem::path Root();
    static std::filesystem::path Home();
    static std::filesystem::path ConfigHome();
    static std::filesystem::path LaunchRecord();
};

// Files named so are of a type that the recorder opens by default.
inline constexpr char RecordedExtension[] = ".quorvi-recorded";
// Files named so are of a type that no application is associated with.
inline constexpr char OrphanExtension[] = ".quorvi-orphan";

} // namespace quorvi::test
