#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/LaunchRecorder.h"

namespace quorvi::test {

// The test binary's own desktop session, set up before main() in every
// binary that uses it: HOME and the XDG directories point into a temporary
// folder (removed at exit), so no test reads or writes the real ones, and
// GLib caches these values before any test could change them. It holds the
// launch recorder (see LaunchRecorder.h), which records into LaunchRecord().
struct IsolatedDesktop {
    // Why the session could not be set up, or "". The folders below throw
    // it rather than point at the real ones.
    static std::string const& Problem();

    static std::filesystem::path Root();
    static std::filesystem::path Home();
    static std::filesystem::path ConfigHome();
    static std::filesystem::path LaunchRecord();

    // The paths the recorder was started for since the last ForgetLaunches().
    static std::vector<std::string> Launches();
    static void ForgetLaunches();
};

} // namespace quorvi::test
