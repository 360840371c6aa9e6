// What one ended web process costs when many tabs share it: the browser's
// own window (the test fixture's, with its loopback servers) opens POPUPS
// tabs from its first tab's page, one click each (a page opens one window a
// press), all in that page's process, then the
// process is killed (SIGKILL). Prints one line of key=value figures: the web
// processes and the private dirty memory of the whole process tree before
// the kill, their peak within 5 s after it and their values at 5 s, and how
// many of the opened tabs had their page loaded again by then.
//
//   tests/private-session build/bench/quorvi-bench-process-end   (QUORVI_BENCH_POPUPS, default 100)

#include "ProcessTree.h"

#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/Processes.h"
#include "support/Widgets.h"
#include "support/WindowOpener.h"

#include <webkit/webkit.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using namespace std::chrono_literals;

int Popups()
{
    char const* asked = std::getenv("QUORVI_BENCH_POPUPS");
    int popups = asked ? std::atoi(asked) : 100;
    return popups > 0 ? popups : 100;
}

std::string PopupPath(int index)
{
    return "/shared/popup/" + std::to_string(index);
}

long long TreeMiB()
{
    long long kib = bench::MemoryOf(getpid()).privateDirty;
    for (pid_t pid : bench::Descendants())
        kib += bench::MemoryOf(pid).privateDirty;
    return kib / 1024;
}

class ProcessEnd : public BrowserTest {};

TEST_F(ProcessEnd, ManyTabsInTheProcessThatEnds)
{
    int const popups = Popups();
    // Never from the cache: each load reaches the server, which counts them.
    LoopbackServer::Response popup;
    popup.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    std::vector<std::string> paths;
    for (int index = 0; index < popups; ++index) {
        popup.body = HtmlPage("Окно " + std::to_string(index), "окно");
        Home().Serve(PopupPath(index), popup);
        paths.push_back(PopupPath(index));
    }
    Home().Serve("/shared/opener", WindowOpenerPage(paths), "text/html; charset=utf-8");
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/shared/opener"));
    ASSERT_TRUE(WaitForTitle(0, "Открывает окна"));
    ASSERT_TRUE(OpenWindowsByClicks(Page(), std::size_t(popups)));
    for (int index = 0; index < popups; ++index)
        ASSERT_TRUE(WaitForTitle(uint32_t(index + 1), "Окно " + std::to_string(index)));
    // Settled: the spare process is up, the pages drawn.
    PumpUntil([] { return false; }, 3s);

    // The first tab's process is the oldest: the spare started after its page loaded.
    std::vector<pid_t> web = DescendantsNamedByAge("WebKitWebProces");
    ASSERT_FALSE(web.empty());
    int const processesBefore = int(web.size());
    long long const mibBefore = TreeMiB();
    auto loads = [&] {
        int count = 0;
        for (int index = 0; index < popups; ++index)
            count += Home().RequestCount(PopupPath(index));
        return count;
    };
    int const loadsBefore = loads();
    ASSERT_EQ(::kill(web.front(), SIGKILL), 0);

    auto const start = std::chrono::steady_clock::now();
    int peakProcesses = 0;
    long long peakMiB = 0;
    while (std::chrono::steady_clock::now() - start < 5s) {
        PumpUntil([] { return false; }, 250ms);
        peakProcesses = std::max(peakProcesses, DescendantsNamed("WebKitWebProces"));
        peakMiB = std::max(peakMiB, TreeMiB());
    }
    std::printf("tabs=%d web_processes_before=%d tree_mib_before=%lld web_processes_peak=%d tree_mib_peak=%lld "
                "web_processes_5s=%d tree_mib_5s=%lld tabs_loaded_again_5s=%d\n",
                popups + 1, processesBefore, mibBefore, peakProcesses, peakMiB, DescendantsNamed("WebKitWebProces"),
                TreeMiB(), loads() - loadsBefore);
}

} // namespace
} // namespace quorvi::test
