/*
 * Creates one temporary folder for the process, points the user directory variables at subfolders
 * of it and installs the launch recorder there. The path accessors go through one function-local
 * static, so a static initializer in another file that asks for a path first still finds the
 * session built.
 */
#include "IsolatedDesktop.h"

#include "support/LaunchRecorder.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <stdexcept>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

struct Session {
    fs::path root;

    Session()
    {
        platform::foundation::GErrorOut error;
        platform::foundation::GCharPtr made(g_dir_make_tmp("quorvi-platform-tests-XXXXXX", error.get()));
        // Thrown during static initialization, this ends the process before a test can touch the
        // real home.
        if (!made)
            throw std::runtime_error("No temporary folder for the tests: " + error.Message());
        root = made.get();

        for (auto [variable, folder] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"},
                 {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"}}) {
            fs::create_directories(root / folder);
            g_setenv(variable, (root / folder).c_str(), TRUE);
        }

        InstallLaunchRecorder(root / "data", root / "launches.txt");
    }

    ~Session()
    {
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would terminate the process.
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
