/*
 * Reruns a single test of this binary inside a mount namespace of its own and reports the result.
 * The first process checks that this is possible, then starts itself again under `unshare` with an
 * environment variable set and a filter naming the current test. The second process sees the
 * variable, so the macro lets the test body run there instead of starting a third.
 */
#include "support/PrivateMounts.h"

#include "support/MainLoop.h"
#include "support/RunProgram.h"

#include <gio/gio.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace quorvi::test {
namespace {

constexpr char privateMountsVariable[] = "QUORVI_TEST_PRIVATE_MOUNTS";

} // namespace

bool InPrivateMounts()
{
    // Only the presence of the variable counts, not its value.
    return g_getenv(privateMountsVariable) != nullptr;
}

std::string PrivateMountsUnavailable()
{
    if (geteuid() != 0)
        return "needs root, to mount a file system of its own";
    // Tried with a harmless program, since even root can be refused a namespace, as in many
    // containers.
    if (!RunProgram({"unshare", "-m", "true"}))
        return "cannot make a private mount namespace (unshare -m)";
    return "";
}

bool PassesInPrivateMounts()
{
    // Null outside a running test, so this may only be called from a test's body.
    auto const* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // Resolved here, because in the new process /proc/self/exe would name `unshare` itself.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_setenv(launcher, privateMountsVariable, "1", TRUE);
    // The leak checker's end-of-process scan now and then crashes on its own
    // (its tracer catches a signal); this process's check covers the same code.
    char const* sanitizerOptions = g_getenv("ASAN_OPTIONS");
    // Placed last because a later option overrides an earlier one: "detect_leaks=1" becomes
    // "detect_leaks=1:detect_leaks=0".
    std::string options = std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0";
    g_subprocess_launcher_setenv(launcher, "ASAN_OPTIONS", options.c_str(), TRUE);
    GError* error = nullptr;
    // Private propagation keeps the mounts made there from reaching the namespace outside.
    GSubprocess* again = g_subprocess_launcher_spawn(launcher, &error, "unshare", "-m", "--propagation", "private",
                                                     self.c_str(), filter.c_str(), nullptr);
    g_object_unref(launcher);
    if (!again) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
        return false;
    }
    bool const ended = PumpUntilExited(again, std::chrono::seconds(300));
    if (!ended) {
        g_subprocess_force_exit(again);
        // Waits for the killed process, so that it is reaped before its object is dropped.
        g_subprocess_wait(again, nullptr, nullptr);
    }
    // The exit status may be asked for only once the process has ended, so `ended` must come
    // first.
    bool passed = ended && g_subprocess_get_successful(again);
    g_object_unref(again);
    return passed;
}

std::string MountTmpfs(std::string const& folder, std::string const& options)
{
    std::filesystem::create_directories(folder);
    // Nothing here unmounts it: the mount goes when the last process in the namespace ends.
    if (::mount("quorvi-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return "cannot mount a tmpfs over " + folder + ": " + std::strerror(errno);
    return "";
}

} // namespace quorvi::test
