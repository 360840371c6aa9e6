#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include "platform/ui/CurrentWindow.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <sstream>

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
                Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid), "--name", "^Quorvi Browser$"}));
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

} // namespace
} // namespace quorvi::test
