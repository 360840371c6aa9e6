// Runs a program and measures it; prints one line of key=value pairs.
//
//   quorvi-bench-run [--timeout S] -- PROGRAM ARGS...
//       waits for it to exit: wall_s, maxrss_kib (its peak resident set), status
//   quorvi-bench-run --window --settle S [--timeout S] -- PROGRAM ARGS...
//       waits for its first top-level window to be mapped on $DISPLAY, lets it
//       run S seconds more, sums the memory of every process it started, then
//       stops them all: start_us, mapped_ms, rss_kib, pss_kib, procs
//
// It makes itself the reaper of orphans, so helper processes that outlive
// their parents are still counted and stopped.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

double Now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

long long RealMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

[[noreturn]] void Fail(std::string const& message)
{
    std::fprintf(stderr, "quorvi-bench-run: %s\n", message.c_str());
    std::exit(1);
}

pid_t Start(char** argv)
{
    pid_t child = fork();
    if (child < 0)
        Fail("fork failed");
    if (child == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "quorvi-bench-run: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return child;
}

// Every process below this one, found through the parent links in /proc;
// zombies count only while waiting for them to go.
std::vector<pid_t> Descendants(bool zombies = false)
{
    std::map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), {});
            // The name may hold spaces and parentheses: the fields follow the last ')'.
            auto close = text.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields(text.substr(close + 1));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            if (zombies || state != "Z")
                children[parent].push_back(pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> pending {getpid()};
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

// A "Name:   value kB" field of a /proc file, in KiB (0 when absent).
long long Field(std::string const& path, std::string const& name)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == ':')
            return std::atoll(line.c_str() + name.size() + 1);
    return 0;
}

void ReapAll()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Asks the program to quit, then kills whatever is left after a grace period.
void StopAll(pid_t child)
{
    kill(child, SIGTERM);
    double deadline = Now() + 5;
    while (Now() < deadline) {
        ReapAll();
        if (Descendants(true).empty())
            return;
        usleep(20000);
    }
    for (pid_t pid : Descendants())
        kill(pid, SIGKILL);
    deadline = Now() + 5;
    while (Now() < deadline && !Descendants(true).empty()) {
        ReapAll();
        usleep(20000);
    }
    ReapAll();
}

bool OwnedBy(Display* display, Window window, std::set<pid_t> const& pids)
{
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data && format == 32 && count == 1)
        owned = pids.count(pid_t(*reinterpret_cast<unsigned long*>(data))) > 0;
    if (data)
        XFree(data);
    return owned;
}

int MeasureExit(char** argv, double timeout)
{
    double started = Now();
    pid_t child = Start(argv);
    int status = 0;
    rusage usage {};
    while (true) {
        pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (Now() - started > timeout) {
            StopAll(child);
            Fail("the program did not finish within the time limit");
        }
        usleep(2000);
    }
    double wall = Now() - started;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("wall_s=%.3f maxrss_kib=%ld status=%d\n", wall, usage.ru_maxrss, code);
    return code;
}

int MeasureWindow(char** argv, double settle, double timeout)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    // Listening before the start, so no map can be missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    long long startUs = RealMicroseconds();
    double started = Now();
    pid_t child = Start(argv);
    double mapped = -1;
    while (mapped < 0) {
        if (Now() - started > timeout) {
            StopAll(child);
            Fail("no window was mapped within the time limit");
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited before showing a window");
        if (!XPending(display)) {
            pollfd wait {ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        auto below = Descendants();
        if (OwnedBy(display, event.xmap.window, std::set<pid_t>(below.begin(), below.end())))
            mapped = Now() - started;
    }

    double until = Now() + settle;
    while (Now() < until) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited while settling");
        usleep(20000);
    }
    long long rss = 0, pss = 0;
    auto processes = Descendants();
    for (pid_t pid : processes) {
        std::string base = "/proc/" + std::to_string(pid);
        rss += Field(base + "/status", "VmRSS");
        pss += Field(base + "/smaps_rollup", "Pss");
        if (std::getenv("QUORVI_BENCH_VERBOSE")) {
            std::ifstream comm(base + "/comm");
            std::string name;
            std::getline(comm, name);
            std::fprintf(stderr, "  %d %s rss=%lld KiB\n", pid, name.c_str(), Field(base + "/status", "VmRSS"));
        }
    }
    StopAll(child);
    XCloseDisplay(display);
    std::printf("start_us=%lld mapped_ms=%.1f rss_kib=%lld pss_kib=%lld procs=%zu\n", startUs, mapped * 1000, rss, pss,
        processes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool window = false;
    double settle = 3;
    double timeout = 120;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settle = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout = std::atof(argv[++i]);
        else
            Fail(std::string("unknown option ") + argv[i]);
    }
    if (i + 1 >= argc)
        Fail("usage: quorvi-bench-run [--window --settle S] [--timeout S] -- PROGRAM ARGS...");
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    char** program = argv + i + 1;
    return window ? MeasureWindow(program, settle, timeout) : MeasureExit(program, timeout);
}
