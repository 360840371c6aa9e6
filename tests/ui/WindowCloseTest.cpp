#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/Files.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include "platform/ui/CurrentWindow.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <utility>

namespace quorvi::test {
namespace {

using WindowCloseTest = BrowserTest;

bool IsOpen(GtkWindow* window)
{
    auto windows = OpenWindows();
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// The close button while two dialogs are up, one over the other: the modal
// one holds the input of every window, yet the window still closes.
TEST_F(WindowCloseTest, TheWindowClosesWhileDialogsAreOpenAndTakesThemWithIt)
{
    Click(Page().BtnSettings);
    auto first = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(first);
    Click(Page().BtnSettings);
    ASSERT_TRUE(PumpUntil([] { return MessageDialogDriver::OpenCount() == 2; }));

    GtkWindow* window = platform::ui::detail::CurrentGtkWindow();
    ASSERT_TRUE(window && IsOpen(window));
    RequestCloseAsWindowManager(window);

    EXPECT_TRUE(PumpUntil([&] { return !IsOpen(window); }));
    EXPECT_EQ(MessageDialogDriver::OpenCount(), 0u);
    EXPECT_FALSE(first->IsOpen());
}

// What xdotool prints, or "" when it fails.
std::string Xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return RunProgram(arguments).value_or("");
}

std::vector<unsigned long> VisibleWindowsOf(GPid pid)
{
    std::vector<unsigned long> ids;
    std::istringstream lines(Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), "--name", "."}));
    for (unsigned long id; lines >> id;)
        ids.push_back(id);
    return ids;
}

// The real program: its About message is opened with a pointer click
// through the X server, then the window manager's close button ends it.
TEST(WindowCloseProgram, ClosingTheWindowWithADialogOpenEndsTheProgramCleanly)
{
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
    // Nothing answers there: the home page fails at once, on loopback.
    g_subprocess_launcher_setenv(launcher, "QUORVI_SEARCH_HOST", "127.0.0.1:9", TRUE);
    GError* error = nullptr;
    GSubprocess* browser = g_subprocess_launcher_spawn(launcher, &error, QUORVI_BROWSER_PATH, nullptr);
    g_object_unref(launcher);
    ASSERT_TRUE(browser) << (error ? error->message : "");
    GPid pid = std::stoi(g_subprocess_get_identifier(browser));

    unsigned long main = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            std::istringstream found(
                Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), "--name", "Quorvi Browser$"}));
            return bool(found >> main);
        },
        std::chrono::seconds(30)));

    // The About button ends the top row, at its right.
    std::istringstream geometry(Xdotool({"getwindowgeometry", "--shell", std::to_string(main)}));
    int width = 0;
    for (std::string line; std::getline(geometry, line);)
        if (line.rfind("WIDTH=", 0) == 0)
            width = std::stoi(line.substr(6));
    ASSERT_GT(width, 100);
    std::vector<std::string> const click{
        "mousemove", "--window", std::to_string(main), std::to_string(width - 20), "20", "click", "1"};
    bool opened = PumpUntil(
        [&] {
            if (VisibleWindowsOf(pid).size() < 2)
                Xdotool(click);
            return PumpUntil([&] { return VisibleWindowsOf(pid).size() >= 2; }, std::chrono::seconds(2));
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(opened) << "the About message did not open";

    RequestCloseAsWindowManager(main);
    bool const ended = PumpUntilExited(browser, std::chrono::seconds(30));
    EXPECT_TRUE(ended) << "the program goes on running";
    if (!ended) {
        g_subprocess_send_signal(browser, SIGKILL);
        g_subprocess_wait(browser, nullptr, nullptr);
    } else {
        EXPECT_TRUE(g_subprocess_get_if_exited(browser));
        EXPECT_EQ(g_subprocess_get_exit_status(browser), 0);
    }
    g_object_unref(browser);
}

// The real program, started and closed as a person does, in a config
// folder of its own.
class KeptWindowProgram : public testing::Test {
protected:
    void SetUp() override
    {
        char* folder = g_dir_make_tmp("quorvi-config-XXXXXX", nullptr);
        ASSERT_TRUE(folder);
        _config = folder;
        g_free(folder);
    }

    void TearDown() override { std::filesystem::remove_all(_config); }

    std::filesystem::path KeptFile() const { return _config / "org.quorvi.Browser" / "window-state"; }

    // Starts the program; gives its main window, or 0.
    unsigned long Start()
    {
        GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
        g_subprocess_launcher_setenv(launcher, "QUORVI_SEARCH_HOST", "127.0.0.1:9", TRUE);
        g_subprocess_launcher_setenv(launcher, "XDG_CONFIG_HOME", _config.c_str(), TRUE);
        _browser = g_subprocess_launcher_spawn(launcher, nullptr, QUORVI_BROWSER_PATH, nullptr);
        g_object_unref(launcher);
        if (!_browser)
            return 0;
        std::string const pid = g_subprocess_get_identifier(_browser);
        unsigned long main = 0;
        PumpUntil(
            [&] {
                std::istringstream found(
                    Xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Quorvi Browser$"}));
                return bool(found >> main);
            },
            std::chrono::seconds(30));
        return main;
    }

    // Closes it by the window manager's close button; whether it ended.
    bool Close(unsigned long main)
    {
        RequestCloseAsWindowManager(main);
        bool const ended = PumpUntilExited(_browser, std::chrono::seconds(30));
        if (!ended) {
            g_subprocess_send_signal(_browser, SIGKILL);
            g_subprocess_wait(_browser, nullptr, nullptr);
        }
        g_object_unref(std::exchange(_browser, nullptr));
        return ended;
    }

    static std::pair<int, int> SizeOf(unsigned long window)
    {
        std::istringstream geometry(Xdotool({"getwindowgeometry", "--shell", std::to_string(window)}));
        std::pair<int, int> size;
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                size.first = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                size.second = std::stoi(line.substr(7));
        }
        return size;
    }

    std::filesystem::path _config;
    GSubprocess* _browser = nullptr;
};

TEST_F(KeptWindowProgram, TheWindowComesBackInTheSizeItWasClosedIn)
{
    unsigned long main = Start();
    ASSERT_TRUE(main);
    EXPECT_EQ(SizeOf(main), std::make_pair(1200, 800)) << "the first run's own size";
    Xdotool({"windowsize", std::to_string(main), "900", "650"});
    // Written down while the window is open, and again as it closes.
    auto keptSize = [&] {
        std::string const kept = ReadFile(KeptFile());
        return kept.find("width=900") != std::string::npos && kept.find("height=650") != std::string::npos &&
               kept.find("maximized=false") != std::string::npos;
    };
    ASSERT_TRUE(PumpUntil(keptSize, std::chrono::seconds(30))) << ReadFile(KeptFile());
    std::filesystem::remove(KeptFile());
    ASSERT_TRUE(Close(main));
    EXPECT_TRUE(keptSize()) << ReadFile(KeptFile());

    main = Start();
    ASSERT_TRUE(main);
    EXPECT_EQ(SizeOf(main), std::make_pair(900, 650));
    ASSERT_TRUE(Close(main));

    // A file that is no key file, or names no usable size: the program's own size.
    for (std::string damaged : {"\x01garbage", "[Window]\nwidth=5\nheight=99999\n"}) {
        WriteFile(KeptFile(), damaged);
        main = Start();
        ASSERT_TRUE(main);
        EXPECT_EQ(SizeOf(main), std::make_pair(1200, 800)) << damaged;
        ASSERT_TRUE(Close(main));
    }
}

} // namespace
} // namespace quorvi::test
