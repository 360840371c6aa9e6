#include "ProcessTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using bench::TreeProcess;

constexpr pid_t ui = 100;

// A program in the engine's sandbox, started by the browser at `tick`: the
// outer bubblewrap process (PID), the inner one, then the program itself,
// or none once it has ended.
std::vector<TreeProcess> Sandboxed(pid_t pid, unsigned long long tick, std::string const& program, bool running = true)
{
    std::string sandboxed = program == "xdg-dbus-proxy" ? program : "WebKitWebProcess";
    std::vector<TreeProcess> processes{{pid, ui, "bwrap", tick, sandboxed}, {pid + 1, pid, "bwrap", tick, sandboxed}};
    if (running)
        processes.push_back({pid + 2, pid + 1, program, tick, {}});
    return processes;
}

// A web process and the D-Bus proxy started just before it.
std::vector<TreeProcess> WebWithProxy(pid_t pid, unsigned long long tick, bool webRunning = true,
                                      bool proxyRunning = true)
{
    auto processes = Sandboxed(pid, tick, "xdg-dbus-proxy", proxyRunning);
    auto web = Sandboxed(pid + 10, tick, "WebKitWebProces", webRunning);
    processes.insert(processes.end(), web.begin(), web.end());
    return processes;
}

std::vector<TreeProcess> Tree(std::vector<std::vector<TreeProcess>> const& parts)
{
    std::vector<TreeProcess> processes{{ui, 1, "quorvi-browser", 1, {}}, {101, ui, "WebKitNetworkPr", 1, {}}};
    for (auto const& part : parts)
        processes.insert(processes.end(), part.begin(), part.end());
    return processes;
}

std::vector<std::string> Sandboxes(std::string const& proxy, std::string const& web, bool webRunning = true,
                                   bool proxyRunning = true)
{
    std::vector<std::string> roles{proxy + "-bwrap", proxy + "-bwrap"};
    if (proxyRunning)
        roles.push_back(proxy);
    roles.insert(roles.end(), {web + "-bwrap", web + "-bwrap"});
    if (webRunning)
        roles.push_back(web);
    return roles;
}

std::vector<std::string> Roles(std::vector<std::vector<std::string>> const& parts)
{
    std::vector<std::string> roles{"ui", "network"};
    for (auto const& part : parts)
        roles.insert(roles.end(), part.begin(), part.end());
    return roles;
}

struct Case {
    char const* name;
    std::vector<TreeProcess> processes;
    int tabs;
    std::vector<std::string> roles;
};

TEST(ProcessRolesTest, EachProcessOfTheTreeIsNamedForWhatItServes)
{
    auto const tab = Sandboxes("tab-proxy", "tab-web");
    auto const spare = Sandboxes("spare-proxy", "spare-web");
    std::vector<Case> const cases{
        {"one tab and the spare", Tree({WebWithProxy(200, 5), WebWithProxy(300, 9)}), 1, Roles({tab, spare})},
        {"one tab, no spare", Tree({WebWithProxy(200, 5)}), 1, Roles({tab})},
        {"tabs not known: every web process is a tab's", Tree({WebWithProxy(200, 5), WebWithProxy(300, 9)}), -1,
         Roles({tab, tab})},
        // Started in the same tick: the process numbers tell the order.
        {"the spare is the youngest", Tree({WebWithProxy(400, 5), WebWithProxy(200, 5), WebWithProxy(300, 5)}), 2,
         Roles({spare, tab, tab})},
        // The web process and its sandbox went; the engine kept the proxy.
        {"a proxy kept for an ended web process",
         Tree({Sandboxed(200, 5, "xdg-dbus-proxy"), WebWithProxy(300, 9), WebWithProxy(400, 12)}), 1,
         Roles({{"ended-proxy-bwrap", "ended-proxy-bwrap", "ended-proxy"}, tab, spare})},
        {"the last proxy, its web process ended", Tree({WebWithProxy(200, 5), Sandboxed(300, 9, "xdg-dbus-proxy")}), 1,
         Roles({tab, {"ended-proxy-bwrap", "ended-proxy-bwrap", "ended-proxy"}})},
        {"a sandbox whose web process ended", Tree({WebWithProxy(200, 5, false), WebWithProxy(300, 9)}), 1,
         Roles({Sandboxes("ended-proxy", "ended-web", false), tab})},
        // Told apart by what the sandbox runs, not by what is left in it.
        {"a proxy's sandbox whose proxy ended", Tree({WebWithProxy(200, 5, true, false)}), 1,
         Roles({Sandboxes("tab-proxy", "tab-web", true, false)})},
    };
    for (auto const& c : cases)
        EXPECT_EQ(bench::ProcessRoles(c.processes, ui, c.tabs), c.roles) << c.name;
}

TEST(ProcessRolesTest, WebProcessesOutsideASandboxAndOtherProgramsAreNamedToo)
{
    std::vector<TreeProcess> const processes{
        {ui, 1, "MiniBrowser", 1, {}},
        {101, ui, "WebKitWebProces", 2, {}},
        {102, ui, "WebKitWebProces", 3, {}},
        // An orphan the session took in, and something in a sandbox.
        {103, 50, "gst-plugin-scan", 4, {}},
        {104, ui, "bwrap", 5, "WebKitWebProcess"},
        {105, 104, "sh", 5, {}},
    };
    EXPECT_EQ(bench::ProcessRoles(processes, ui, 1),
              (std::vector<std::string>{"ui", "tab-web", "spare-web", "other:gst-plugin-scan", "ended-web-bwrap",
                                        "other:sh"}));
}

} // namespace
} // namespace quorvi::test
