#include "platform/engine/NetworkProcessWatch.h"

#include "platform/foundation/ProcessStat.h"
#include "platform/storage/UniqueFd.h"

#include <glib-unix.h>

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform::engine {
namespace {

using storage::detail::UniqueFd;

// The kernel keeps 15 characters of "WebKitNetworkProcess". It runs as a
// direct child of this process, outside the web processes' sandbox.
constexpr char networkProcessName[] = "WebKitNetworkPr";

bool IsNetworkProcess(std::optional<foundation::ProcessStat> const& status)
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
        auto status = foundation::ReadProcessStat(pid_t(pid));
        if (IsNetworkProcess(status) && (!found || status->startTime > newest)) {
            found = pid_t(pid);
            newest = status->startTime;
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
    if (!pidfd || !IsNetworkProcess(foundation::ReadProcessStat(pid)))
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
