#include "support/BrowserFixture.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/PrivateMounts.h"
#include "support/Processes.h"
#include "support/Widgets.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/SpareWebView.h"

#include <glib.h>
#include <signal.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
namespace foundation = platform::foundation;
using namespace std::chrono_literals;
using platform::foundation::Uri;
using platform::web::Spare;
using platform::web::SpareState;

class SpareWebViewTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/first", HtmlPage("Первая", "первая"), "text/html; charset=utf-8");
        Site().Serve("/second", HtmlPage("Вторая", "вторая"), "text/html; charset=utf-8");
    }
};

// Writes into `path` until its file system has no room left.
void FillUp(fs::path const& path)
{
    std::ofstream file(path, std::ios::binary);
    std::string const block(64 * 1024, 'x');
    while (file.write(block.data(), std::streamsize(block.size())) && file.flush()) {
    }
}

// A file system of its own over the runtime folder (in the private mount
// namespace), but for the accessibility bus's folder, which the engine binds
// into every sandbox it starts: a start without it aborts the browser too.
// Gives why it could not, or "".
std::string MountOverRuntimeFolder(fs::path const& runtime, std::string const& options)
{
    fs::path bus = runtime / "at-spi";
    std::error_code missing;
    bool hasBus = fs::is_directory(bus, missing);
    fs::path aside;
    if (hasBus) {
        foundation::GCharPtr made(g_dir_make_tmp("quorvi-at-spi-XXXXXX", nullptr));
        if (!made)
            return "no folder to keep the accessibility bus in";
        aside = made.get();
        if (::mount(bus.c_str(), aside.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            std::string why = "cannot keep the accessibility bus: " + std::string(std::strerror(errno));
            fs::remove(aside, missing);
            return why;
        }
    }
    std::string why = MountTmpfs(runtime, options);
    if (why.empty() && hasBus) {
        fs::create_directories(bus);
        if (::mount(aside.c_str(), bus.c_str(), nullptr, MS_BIND, nullptr) != 0)
            why = "cannot bind the accessibility bus back: " + std::string(std::strerror(errno));
    }
    if (hasBus) {
        ::umount2(aside.c_str(), MNT_DETACH);
        fs::remove(aside, missing);
    }
    return why;
}

TEST_F(SpareWebViewTest, NoProcessIsKeptReadyWhileTheRuntimeFolderIsFullAndOneIsOnceThereIsRoom)
{
    QUORVI_RUN_IN_PRIVATE_MOUNTS();
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    ASSERT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));

    // The engine has written into the runtime folder already and keeps its
    // sockets there: a full file system of its own goes over it.
    fs::path runtime = g_get_user_runtime_dir();
    if (std::string why = MountOverRuntimeFolder(runtime, "size=1m,mode=0700"); !why.empty())
        GTEST_SKIP() << why;
    FillUp(runtime / "filler");

    // The new tab takes the process kept ready; the pages it loads would
    // start the next one, where the sandbox could not write and the engine
    // would abort.
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    PumpPending();
    EXPECT_EQ(Spare(), SpareState::None);
    WebViewOf(1).Navigate(Uri(Site().Url("/first")));
    ASSERT_TRUE(WaitForTitle(1, "Первая"));
    PumpPending();
    EXPECT_EQ(Spare(), SpareState::None);

    // Room made: the next page loaded starts one, and the next tab takes it.
    fs::remove(runtime / "filler");
    WebViewOf(1).Navigate(Uri(Site().Url("/second")));
    ASSERT_TRUE(WaitForTitle(1, "Вторая"));
    EXPECT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    Click(Page().BtnNewTab);
    EXPECT_TRUE(WaitForTitle(2, "Домашняя"));
}

bool IsWebProcess(pid_t pid)
{
    std::vector<pid_t> const web = DescendantsNamedByAge("WebKitWebProces");
    return std::find(web.begin(), web.end(), pid) != web.end();
}

// Lets a process it stopped go on, if it is still one of ours, when the test ends.
struct Stopped {
    pid_t pid;
    ~Stopped()
    {
        if (IsWebProcess(pid))
            ::kill(pid, SIGCONT);
    }
};

TEST_F(SpareWebViewTest, ANewTabLoadsWhenTheProcessKeptReadyForItNeverAnswers)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    ASSERT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    // The spare one is the newest: it started after the home page had loaded.
    std::vector<pid_t> const web = DescendantsNamedByAge("WebKitWebProces");
    ASSERT_GE(web.size(), 2u);
    ASSERT_EQ(::kill(web.back(), SIGSTOP), 0);
    Stopped stopped{web.back()};

    Click(Page().BtnNewTab);
    EXPECT_TRUE(PumpUntil([&] { return TitleOf(1) == "Домашняя"; }, 60s)) << TitleOf(1);
    // The page runs in a process that answers, and the stopped one is gone.
    EXPECT_EQ(PageScriptResult(EngineViewOf(WebViewOf(1)), "document.body.innerText"), "home");
    EXPECT_TRUE(PumpUntil([&] { return !IsWebProcess(stopped.pid); }));
    // The next new tab finds a process ready again.
    EXPECT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    Click(Page().BtnNewTab);
    EXPECT_TRUE(WaitForTitle(2, "Домашняя"));
}

} // namespace
} // namespace quorvi::test
