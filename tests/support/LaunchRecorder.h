#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvi::test {

// Files named so are of a type that the launch recorder opens by default.
inline constexpr char RecordedExtension[] = ".quorvi-recorded";
// Files named so are of a type that no application is associated with.
inline constexpr char OrphanExtension[] = ".quorvi-orphan";

// Writes two file types of the tests' own (so that no application of the
// machine claims them) and the launch recorder, an application that opens
// the first type and appends the path of each file it is started for to
// `record`, under `dataFolder`: a folder that XDG_DATA_HOME or XDG_DATA_DIRS
// names before GIO first reads them. Throws when it cannot.
void InstallLaunchRecorder(std::filesystem::path const& dataFolder, std::filesystem::path const& record);

// The paths the recorder was started for so far, one per launch.
std::vector<std::string> RecordedLaunches(std::filesystem::path const& record);

} // namespace quorvi::test
