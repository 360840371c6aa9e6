/*
 * Starts child processes, finds the tree below the calling process by scanning /proc, and stops,
 * measures or labels what it finds. Descendants is the base for the rest: StopAll polls it until
 * nothing is left, and ReadRoles turns its pids into TreeProcess records, has ProcessRoles label
 * them and adds MemoryOf for each. /proc is read anew at every step, so a process may vanish in
 * between; it is then skipped or measured as zeros. ProcessRoles works on its arguments alone.
 */
#include "ProcessTree.h"

#include "platform/foundation/ProcessStat.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

namespace bench {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

long long RealMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

void Fail(std::string const& message)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    std::exit(1);
}

pid_t Start(char** argv)
{
    pid_t child = fork();
    if (child < 0)
        Fail("fork failed");
    if (child == 0) {
        execvp(argv[0], argv);
        // Reached only when execvp fails. _exit skips flushing the stdio buffers copied from the
        // parent, which exit would write a second time. The caller of Start still gets a pid, of a
        // child that ends with status 127.
        std::fprintf(stderr, "%s: cannot run %s: %s\n", program_invocation_short_name, argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

std::vector<pid_t> Descendants(bool zombies)
{
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            auto stat = platform::foundation::ReadProcessStat(pid);
            if (stat && (zombies || stat->state != 'Z'))
                children[stat->parent].push_back(pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> pending{getpid()};
    while (!pending.empty()) {
        pid_t pid = pending.back();
        pending.pop_back();
        for (pid_t child : children[pid]) {
            found.push_back(child);
            pending.push_back(child);
        }
    }
    return found;
}

namespace {

void ReapAll()
{
    // waitpid gives 0 while the remaining children all run and -1 when there are none; both end
    // the loop. It takes any child of this process, so after StopAll no exit status is left to
    // collect.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace

void StopAll(pid_t child)
{
    kill(child, SIGTERM);
    double deadline = Now() + 5;
    while (Now() < deadline) {
        // Reaping comes first: an ended child stays in /proc as a zombie until it is waited for,
        // and Descendants(true) would keep finding it until the deadline.
        ReapAll();
        if (Descendants(true).empty())
            return;
        usleep(20000);
    }
    // Zombies are past killing, so only live processes get SIGKILL. The wait after it brings the
    // longest stay to about 10 s.
    for (pid_t pid : Descendants())
        kill(pid, SIGKILL);
    deadline = Now() + 5;
    while (Now() < deadline && !Descendants(true).empty()) {
        ReapAll();
        usleep(20000);
    }
    ReapAll();
}

Memory MemoryOf(pid_t pid)
{
    Memory memory;
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    auto value = [&line](char const* name, long long& into) {
        std::size_t length = std::strlen(name);
        // The colon must follow the name directly, so that "Pss" takes "Pss:" but not "Pss_Anon:".
        // atoll stops before the unit.
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            into = std::atoll(line.c_str() + length + 1);
    };
    while (std::getline(file, line)) {
        value("Rss", memory.rss);
        value("Pss", memory.pss);
        value("Private_Dirty", memory.privateDirty);
    }
    return memory;
}

namespace {

// The kernel keeps 15 characters of a process name, so the full "WebKitWebProcess" would never
// match.
constexpr char webProcess[] = "WebKitWebProces";
constexpr char dbusProxy[] = "xdg-dbus-proxy";
constexpr char sandbox[] = "bwrap";

// A sandbox, by its outermost bubblewrap process.
struct Sandbox {
    std::size_t top;
    bool proxy = false;   // runs xdg-dbus-proxy, else a web process
    bool running = false; // what it runs is still there
    std::string role;     // of what it runs: tab, spare, ended
};

} // namespace

std::vector<std::string> ProcessRoles(std::vector<TreeProcess> const& processes, pid_t root, int tabs)
{
    std::map<pid_t, std::size_t> index;
    for (std::size_t i = 0; i < processes.size(); ++i)
        index[processes[i].pid] = i;
    auto parentOf = [&](std::size_t i) -> std::optional<std::size_t> {
        auto found = index.find(processes[i].parent);
        if (found == index.end())
            return std::nullopt;
        return found->second;
    };
    auto isSandbox = [&](std::size_t i) { return processes[i].name == sandbox; };
    // The outermost bubblewrap process around I, if I is in a sandbox.
    auto sandboxTop = [&](std::size_t i) -> std::optional<std::size_t> {
        std::optional<std::size_t> top;
        // Climbs only through an unbroken run of bwrap parents. With browser 100, bwrap 200, bwrap
        // 201 and web process 202, the walk from 202 passes 201 and 200 and ends at 100, giving
        // the index of 200. A helper started by the web process itself counts as outside.
        for (auto up = isSandbox(i) ? std::optional(i) : parentOf(i); up && isSandbox(*up); up = parentOf(*up))
            top = up;
        return top;
    };

    std::map<std::size_t, Sandbox> sandboxes;
    std::vector<std::optional<std::size_t>> sandboxOf(processes.size());
    for (std::size_t i = 0; i < processes.size(); ++i) {
        auto top = sandboxTop(i);
        if (!top)
            continue;
        sandboxOf[i] = top;
        auto [entry, made] = sandboxes.try_emplace(*top, Sandbox{*top, false, false, {}});
        // Taken from bwrap's own command line, so the sandbox is still known as a proxy's after
        // the proxy has ended.
        if (made)
            entry->second.proxy = processes[*top].sandboxed == dbusProxy;
        if (processes[i].name == webProcess || processes[i].name == dbusProxy)
            entry->second.running = true;
    }
    // A web process outside any sandbox is one of its own.
    for (std::size_t i = 0; i < processes.size(); ++i)
        if (processes[i].name == webProcess && !sandboxOf[i]) {
            sandboxes[i] = Sandbox{i, false, true, {}};
            sandboxOf[i] = i;
        }

    // In the order they started: the engine starts a web process's proxy
    // just before the web process.
    std::vector<Sandbox*> started;
    for (auto& [top, entry] : sandboxes)
        started.push_back(&entry);
    std::sort(started.begin(), started.end(), [&](Sandbox const* a, Sandbox const* b) {
        auto const& x = processes[a->top];
        auto const& y = processes[b->top];
        return x.startTime != y.startTime ? x.startTime < y.startTime : x.pid < y.pid;
    });
    int running = 0;
    for (Sandbox const* entry : started)
        running += !entry->proxy && entry->running;
    // With 3 running and TABS 2 there is 1 spare: below, the third web process makes seen 3 > 3 -
    // 1, so the youngest is the spare. More tabs than web processes gives 0, not a negative count.
    int spares = tabs < 0 ? 0 : std::max(0, running - tabs);
    int seen = 0;
    Sandbox* pendingProxy = nullptr;
    for (Sandbox* entry : started) {
        if (entry->proxy) {
            // A second proxy before any web process means that the earlier one has no web process
            // left to take its role from.
            if (pendingProxy)
                pendingProxy->role = "ended";
            pendingProxy = entry;
            continue;
        }
        if (entry->running)
            entry->role = ++seen > running - spares ? "spare" : "tab";
        else
            entry->role = "ended";
        if (pendingProxy)
            pendingProxy->role = entry->role;
        pendingProxy = nullptr;
    }
    if (pendingProxy)
        pendingProxy->role = "ended";

    std::vector<std::string> roles;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        auto const& process = processes[i];
        if (process.pid == root) {
            roles.push_back("ui");
        } else if (sandboxOf[i]) {
            Sandbox const& entry = sandboxes.at(*sandboxOf[i]);
            std::string role = entry.role + (entry.proxy ? "-proxy" : "-web");
            if (isSandbox(i))
                role += "-bwrap";
            else if (process.name != webProcess && process.name != dbusProxy)
                role = "other:" + process.name;
            roles.push_back(role);
        } else if (process.name == "WebKitNetworkPr") {
            roles.push_back("network");
        } else {
            roles.push_back("other:" + process.name);
        }
    }
    return roles;
}

namespace {

// The file name of what a bubblewrap process runs: the word after "--" on
// its command line.
std::string SandboxedProgram(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string word;
    bool next = false;
    while (std::getline(file, word, '\0')) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole word.
        if (next)
            return word.substr(word.rfind('/') + 1);
        next = word == "--";
    }
    return {};
}

} // namespace

std::vector<RoleReading> ReadRoles(pid_t root, int tabs)
{
    std::vector<pid_t> pids = Descendants();
    // Descendants leaves the caller out, so it is added by hand; a ROOT started by the caller is
    // in the list already.
    if (root == getpid())
        pids.insert(pids.begin(), root);
    std::vector<TreeProcess> processes;
    // A process that has ended since is dropped before roles are given, so roles and processes
    // share their positions.
    for (pid_t pid : pids)
        if (auto stat = platform::foundation::ReadProcessStat(pid)) {
            TreeProcess process{pid, stat->parent, stat->name, stat->startTime, {}};
            if (process.name == sandbox)
                process.sandboxed = SandboxedProgram(pid);
            processes.push_back(std::move(process));
        }
    std::vector<std::string> roles = ProcessRoles(processes, root, tabs);
    std::vector<RoleReading> readings;
    for (std::size_t i = 0; i < processes.size(); ++i)
        readings.push_back({roles[i], processes[i].pid, MemoryOf(processes[i].pid)});
    return readings;
}

} // namespace bench
