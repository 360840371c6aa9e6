#include "platform/engine/NetworkProcessWatch.h"

#include "platform/storage/UniqueFd.h"

#include <glib-unix.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace platform::engine {
namespace {

using storage::detail::UniqueFd;

// The kernel keeps 15 characters of "WebKitNetworkProcess". It runs as a
// direct child of this process, outside the web processes' sandbox.
constexpr char networkProcessName[] = "WebKitNetworkPr";

struct ProcessStatus {
    std::string name;
    pid_t parent = 0;
    unsigned long long started = 0; // clock ticks after boot
};

std::optional<ProcessStatus> StatusOf(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    char buffer[1024];
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer - 1);
    if (got <= 0)
        return std::nullopt;
    std::string_view stat(buffer, std::size_t(got));
    // "pid (name) state parent ...": the name may hold anything, up to the last ')'.
    std::size_t open = stat.find('(');
    std::size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    ProcessStatus status;
    status.name = std::string(stat.substr(open + 1, close - open - 1));
    std::istringstream fields{std::string(stat.substr(close + 1))};
    std::string state;
    fields >> state >> status.parent;
    // The start time is the 22nd field of the line, the 20th after the name.
    std::string skipped;
    for (int i = 0; i < 17 && fields; ++i)
        fields >> skipped;
    fields >> status.started;
    if (!fields)
        return std::nullopt;
    return status;
}

bool IsNetworkProcess(std::optional<ProcessStatus> const& status)
{
    return status && status->parent == ::getpid() && status->name == networkProcessName;
}

// The newest network process among this process's children: while one that
// ended is still being let go, the engine may have started the next.
pid_t FindNetworkProcess()
{
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    pid_t found = 0;
    unsigned long long newest = 0;
    while (dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end)
            continue;
        auto status = StatusOf(pid_t(pid));
        if (IsNetworkProcess(status) && (!found || status->started > newest)) {
            found = pid_t(pid);
            newest = status->started;
        }
    }
    ::closedir(processes);
    return found;
}

struct Watched {
    NetworkProcessId id;
    UniqueFd pidfd;
    unsigned source;
};

std::optional<Watched>& Current()
{
    static std::optional<Watched> current;
    return current;
}

std::vector<std::function<void(NetworkProcessId)>>& Listeners()
{
    static std::vector<std::function<void(NetworkProcessId)>> listeners;
    return listeners;
}

void Ended()
{
    auto& current = Current();
    if (!current)
        return;
    NetworkProcessId id = current->id;
    g_source_remove(current->source);
    current.reset();
    // A copy: a listener may add another.
    auto listeners = Listeners();
    for (auto const& ended : listeners)
        ended(id);
}

bool HasEnded(int pidfd)
{
    pollfd ready{pidfd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

} // namespace

NetworkProcessId RunningNetworkProcess()
{
    static NetworkProcessId lastId = 0;
    auto& current = Current();
    if (current && !HasEnded(current->pidfd.get()))
        return current->id;
    if (current)
        Ended();
    pid_t pid = FindNetworkProcess();
    if (!pid)
        return 0;
    // Through syscall(): glibc 2.36's <sys/pidfd.h> declares pidfd_open
    // without C linkage.
    UniqueFd pidfd(int(::syscall(SYS_pidfd_open, pid, 0)));
    // Checked again now that the pidfd holds it: the number could have been
    // given to another process in between.
    if (!pidfd || !IsNetworkProcess(StatusOf(pid)))
        return 0;
    unsigned source = g_unix_fd_add(
        pidfd.get(), G_IO_IN,
        [](int, GIOCondition, gpointer) -> gboolean {
            // The source goes with the watch.
            Ended();
            return G_SOURCE_CONTINUE;
        },
        nullptr);
    current = Watched{++lastId, std::move(pidfd), source};
    return current->id;
}

bool NetworkProcessRuns(NetworkProcessId process)
{
    auto& current = Current();
    if (!current || current->id != process)
        return false;
    if (!HasEnded(current->pidfd.get()))
        return true;
    Ended();
    return false;
}

void WhenNetworkProcessEnds(std::function<void(NetworkProcessId)> ended)
{
    Listeners().push_back(std::move(ended));
}

} // namespace platform::engine
