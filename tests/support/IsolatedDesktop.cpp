/*
 * Moves the process into a temporary desktop session while static objects are being built, and
 * answers questions about it later. One static Session makes the folder, redirects the environment
 * variables and installs the launch recorder; its destructor deletes the folder at exit. The
 * accessors go through Root, which throws the stored problem if setup failed, so a test fails with
 * the reason.
 */
#include "support/IsolatedDesktop.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <stdexcept>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

// Kept, not thrown: an exception before main() would end the binary before
// any test could report it.
struct Session {
    // Stays empty if no folder could be made, and the destructor then removes nothing.
    fs::path root;
    std::string problem;

    Session()
    {
        platform::foundation::GErrorOut error;
        platform::foundation::GCharPtr made(g_dir_make_tmp("quorvi-tests-XXXXXX", error.get()));
        if (!made) {
            problem = "No temporary folder for the tests: " + error.Message();
            return;
        }
        root = made.get();

        for (auto [variable, folder] : {std::pair{"HOME", "home"},
                                        {"XDG_CONFIG_HOME", "config"},
                                        {"XDG_DATA_HOME", "data"},
                                        {"XDG_CACHE_HOME", "cache"},
                                        {"XDG_STATE_HOME", "state"}}) {
            fs::create_directories(root / folder);
            // TRUE replaces a value inherited from the real session.
            g_setenv(variable, (root / folder).c_str(), TRUE);
        }

        try {
            InstallLaunchRecorder(root / "data", root / "launches.txt");
        } catch (std::exception const& e) {
            // The root stays set here, so the folder is still removed at exit, though Root()
            // throws from now on.
            problem = e.what();
        }
    }

    ~Session()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
};

Session& TheSession()
{
    // Whoever calls first builds the session, even another file's static initializer; `early`
    // below only makes sure that someone does.
    static Session session;
    return session;
}

// Before main(), hence before GTK or GIO reads any of it.
[[maybe_unused]] Session& early = TheSession();

} // namespace

std::string const& IsolatedDesktop::Problem()
{
    return TheSession().problem;
}

fs::path IsolatedDesktop::Root()
{
    if (!Problem().empty())
        throw std::runtime_error(Problem());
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

std::vector<std::string> IsolatedDesktop::Launches()
{
    return RecordedLaunches(LaunchRecord());
}

void IsolatedDesktop::ForgetLaunches()
{
    // Removing a file that is not there is no error, so this also works when nothing was launched.
    fs::remove(LaunchRecord());
}

} // namespace quorvi::test
