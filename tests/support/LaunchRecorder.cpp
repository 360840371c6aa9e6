#include "support/LaunchRecorder.h"

#include "platform/foundation/GLibHolders.h"
#include "support/Files.h"

#include <glib.h>

#include <fstream>
#include <stdexcept>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

void UpdateMimeDatabase(fs::path const& folder)
{
    std::string path = folder.string();
    char* argv[] = {const_cast<char*>("update-mime-database"), path.data(), nullptr};
    platform::foundation::GErrorOut error;
    int status = 0;
    if (!g_spawn_sync(nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                      nullptr, nullptr, nullptr, &status, error.get()) ||
        !g_spawn_check_wait_status(status, error.get()))
        throw std::runtime_error("update-mime-database (package shared-mime-info) failed: " + error.Message());
}

} // namespace

void InstallLaunchRecorder(fs::path const& dataFolder, fs::path const& record)
{
    auto type = [](std::string const& name, std::string const& extension) {
        return "<mime-type type=\"" + name + "\"><glob pattern=\"*" + extension + "\"/></mime-type>\n";
    };
    WriteFile(dataFolder / "mime/packages/quorvi-test.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
                  type("application/x-quorvi-test-recorded", RecordedExtension) +
                  type("application/x-quorvi-test-orphan", OrphanExtension) + "</mime-info>\n");
    UpdateMimeDatabase(dataFolder / "mime");

    fs::path recorder = dataFolder / "record-launch";
    WriteFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.string() + "'\n");
    fs::permissions(recorder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    WriteFile(dataFolder / "applications/quorvi-test-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Quorvi Test Recorder\nExec=" + recorder.string() +
                  " %f\nMimeType=application/x-quorvi-test-recorded;\n");
    WriteFile(dataFolder / "applications/mimeapps.list",
              "[Default Applications]\napplication/x-quorvi-test-recorded=quorvi-test-recorder.desktop\n");
}

std::vector<std::string> RecordedLaunches(fs::path const& record)
{
    std::ifstream lines(record);
    std::vector<std::string> launches;
    for (std::string line; std::getline(lines, line);)
        launches.push_back(line);
    return launches;
}

} // namespace quorvi::test
