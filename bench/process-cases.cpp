// What stays of a web process once its tab no longer needs it, case by case,
// in the browser's own window (the tests' fixture, with its loopback
// servers): after each step, one line of the process tree by role
// (ProcessTree.h), "ROLE COUNT MIB;" each, and how many web processes the
// engine keeps beyond the tabs that have one and the spare (kept=N). The
// spare is made anew before each reading, which tells it by its age.
//
//   tests/private-session build/bench/quorvi-bench-process-cases
//   (QUORVI_BENCH_WAIT_CLOSED=1: also waits, up to 6 min, until the closed
//   tab's process ends, and says when: closed_process_ended_s=S)

#include "ProcessTree.h"

#include "support/BrowserFixture.h"
#include "support/PlatformHooks.h"
#include "support/Processes.h"

#include "platform/web/SpareWebView.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace quorvi::test {
namespace {

using namespace std::chrono_literals;
using platform::web::Spare;
using platform::web::SpareState;

class ProcessCases : public BrowserTest {
protected:
    // With the spare made anew, so that it is the youngest web process,
    // and after 2 s of settling: `withProcess` tabs have a web process.
    void Print(char const* step, int withProcess)
    {
        RenewSpare();
        PumpUntil([] { return false; }, 2s);
        int const spare = Spare() == SpareState::None ? 0 : 1;
        int web = 0;
        std::map<std::string, std::pair<int, long long>> byRole;
        // The spare is the youngest; the processes the engine keeps count as tabs'.
        auto readings = bench::ReadRoles(getpid(), DescendantsNamed("WebKitWebProces") - spare);
        for (auto const& reading : readings) {
            byRole[reading.role].first += 1;
            byRole[reading.role].second += reading.memory.privateDirty;
            web += reading.role == "tab-web" || reading.role == "spare-web";
        }
        std::printf("%s: kept=%d;", step, web - spare - withProcess);
        for (auto const& [role, entry] : byRole)
            std::printf(" %s %d %.1f;", role.c_str(), entry.first, entry.second / 1024.0);
        std::printf("\n");
        std::fflush(stdout);
    }

    // A tab that took a process since the spare started has a younger one.
    static void RenewSpare()
    {
        platform::web::RenewSpareView();
        PumpUntil([] { return Spare() == SpareState::Waiting; });
    }

    // Opens a tab on the home page, on the spare's process: gives that process.
    pid_t OpenTab(uint32_t index)
    {
        RenewSpare();
        if (Spare() != SpareState::Waiting)
            return 0;
        pid_t spare = DescendantsNamedByAge("WebKitWebProces").back();
        Page().AddNewTab(HomeAddress());
        return WaitForTitle(index, "Домашняя") ? spare : 0;
    }

    void TearDown() override
    {
        SetIdleTabTime(_idle);
        BrowserTest::TearDown();
    }

    std::chrono::milliseconds _idle = IdleTabTime();
};

TEST_F(ProcessCases, Steps)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    ASSERT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    Print("one tab", 1);
    ASSERT_NE(OpenTab(1), 0);
    ASSERT_NE(OpenTab(2), 0);
    ASSERT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    Print("three tabs", 3);

    int const before = DescendantsNamed("WebKitWebProces");
    Page().CloseTab(Tab(2));
    Print("the third tab closed", 2);
    if (char const* wait = std::getenv("QUORVI_BENCH_WAIT_CLOSED"); wait && *wait) {
        auto const closed = std::chrono::steady_clock::now();
        PumpUntil([&] { return DescendantsNamed("WebKitWebProces") < before; }, 6min);
        std::printf("closed_process_ended_s=%.0f\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count());
        Print("later", 2);
    }

    SetIdleTabTime(300ms);
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(1)); }));
    SetIdleTabTime(1h);
    Print("the second tab unloaded", 1);
    Page().TabsPivot.SelectedIndex(1);
    ASSERT_TRUE(PumpUntil([&] { return !IsUnloaded(WebViewOf(1)); }));
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    Print("the second tab shown again", 2);

    pid_t const third = OpenTab(2);
    ASSERT_NE(third, 0);
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_EQ(::kill(third, SIGKILL), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(2)); }));
    Print("a new third tab, out of sight, its process killed", 2);
    Page().CloseTab(Tab(2));
    Print("that tab closed", 2);
}

} // namespace
} // namespace quorvi::test
