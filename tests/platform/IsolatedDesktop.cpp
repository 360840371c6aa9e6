#include "IsolatedDesktop.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <fstream>
#include <stdexcept>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

void Write(fs::path const& path, std::string const& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void UpdateMimeDatabase(fs::path const& folder)
{
    std::string path = folder.string();
    char* argv[] = {const_cast<char*>("update-mime-database"), path.data(), nullptr};
    platform::foundation::GErrorOut error;
    int status = 0;
    if (!g_spawn_sync(
            nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, &status, error.get())
        || !g_spawn_check_wait_status(status, error.get()))
        throw std::runtime_error("update-mime-database (package shared-mime-info) failed: " + error.Message());
}

struct Session {
    fs::path root;

    Session()
    {
        platform::foundation::GErrorOut error;
        platform::foundation::GCharPtr made(g_dir_make_tmp("quorvi-platform-tests-XXXXXX", error.get()));
        if (!made)
            throw std::runtime_error("No temporary folder for the tests: " + error.Message());
        root = made.get();

        for (auto [variable, folder] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"},
                 {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"}}) {
            fs::create_directories(root / folder);
            g_setenv(variable, (root / folder).c_str(), TRUE);
        }

        // Two file types of our own, so that no application of the machine claims them.
        auto type = [](std::string const& name, std::string const& extension) {
            return "<mime-type type=\"" + name + "\"><glob pattern=\"*" + extension + "\"/></mime-type>\n";
        };
        Write(root / "data/mime/packages/quorvi-test.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                + type("application/x-quorvi-test-recorded", RecordedExtension)
                + type("application/x-quorvi-test-orphan", OrphanExtension) + "</mime-info>\n");
        UpdateMimeDatabase(root / "data/mime");

        fs::path recorder = root / "record-launch";
        Write(recorder, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + (root / "launches.txt").string() + "'\n");
        fs::permissions(recorder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        Write(root / "data/applications/quorvi-test-recorder.desktop",
            "[Desktop Entry]\nType=Application\nName=Quorvi Test Recorder\nExec=" + recorder.string()
                + " %f\nMimeType=application/x-quorvi-test-recorded;\n");
        Write(root / "config/mimeapps.list",
            "[Default Applications]\napplication/x-quorvi-test-recorded=quorvi-test-recorder.desktop\n");
    }

    ~Session()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Session& TheSession()
{
    static Session session;
    return session;
}

// Before main(), hence before GTK or GIO reads any of it.
[[maybe_unused]] Session& early = TheSession();

} // namespace

fs::path IsolatedDesktop::Root()
{
    return TheSession().root;
}

fs::path IsolatedDesktop::Home()
{
    return Root() / "home";
}

fs::path IsolatedDesktop::ConfigHome()
{
    return Root() / "config";
}

fs::path IsolatedDesktop::LaunchRecord()
{
    return Root() / "launches.txt";
}

} // namespace quorvi::test
