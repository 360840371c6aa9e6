#include "support/Files.h"
#include "support/MainLoop.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;

// The real program, in a runtime folder of the test's own that a killed
// browser left a staging folder in.
TEST(LeftoverStaging, TheBrowserRemovesAnAbandonedStagingFolderWhenItStarts)
{
    char* made = g_dir_make_tmp("quorvi-runtime-XXXXXX", nullptr);
    ASSERT_TRUE(made);
    fs::path const runtime = made;
    g_free(made);
    fs::path const left = runtime / "quorvi-download-Left01";
    WriteFile(left / "download.wkdownload", "half of what came");

    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    g_subprocess_launcher_setenv(launcher, "XDG_RUNTIME_DIR", runtime.c_str(), TRUE);
    // Nothing answers there: the home page fails at once, on loopback.
    g_subprocess_launcher_setenv(launcher, "QUORVI_SEARCH_HOST", "127.0.0.1:9", TRUE);
    GError* error = nullptr;
    GSubprocess* browser = g_subprocess_launcher_spawn(launcher, &error, QUORVI_BROWSER_PATH, nullptr);
    g_object_unref(launcher);
    ASSERT_TRUE(browser) << (error ? error->message : "");

    EXPECT_TRUE(PumpUntil([&] { return !fs::exists(left); }, std::chrono::seconds(30)));

    g_subprocess_send_signal(browser, SIGTERM);
    if (!PumpUntilExited(browser, std::chrono::seconds(30))) {
        g_subprocess_force_exit(browser);
        g_subprocess_wait(browser, nullptr, nullptr);
    }
    g_object_unref(browser);
    std::error_code ignored;
    fs::remove_all(runtime, ignored);
}

} // namespace
} // namespace quorvi::test
