/*
 * Takes a snapshot of /proc, builds the tree of processes below this one and answers questions
 * about it. The functions that look by name filter that list, and the memory total adds up one
 * figure per process. Every call reads /proc again, and processes may start or end meanwhile, so
 * two calls can differ.
 */
#include "support/Processes.h"

#include "platform/foundation/ProcessStat.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

namespace quorvi::test {
namespace {

using platform::foundation::ProcessStat;

// The processes below this one, zombies left out, the earliest started
// first.
std::vector<ProcessStat> Descendants()
{
    // Keyed by the parent's id, so one pass over /proc is enough whatever order the entries come
    // in.
    std::map<pid_t, std::vector<ProcessStat>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            pid_t pid = std::atoi(entry->d_name);
            // Entries that are not processes, such as "self" or "meminfo", turn into 0 here.
            if (pid <= 0)
                continue;
            auto stat = platform::foundation::ReadProcessStat(pid);
            // A process can end between the listing and this read, which then gives nothing.
            if (stat && stat->state != 'Z')
                children[stat->parent].push_back(std::move(*stat));
        }
        closedir(proc);
    }
    std::vector<ProcessStat> found;
    // Starts from this process, which is itself never added to `found`.
    std::vector<pid_t> pending{getpid()};
    while (!pending.empty()) {
        pid_t pid = pending.back();
        pending.pop_back();
        for (ProcessStat const& child : children[pid]) {
            found.push_back(child);
            pending.push_back(child.pid);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](ProcessStat const& a, ProcessStat const& b) {
        // Processes started within the same clock tick are ordered by id, so the result does not
        // depend on the walk: pids 42 and 40 with equal start times come out as 40, 42.
        return a.startTime != b.startTime ? a.startTime < b.startTime : a.pid < b.pid;
    });
    return found;
}

double PrivateDirtyMiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        long long kib = 0;
        // Only the matching line converts a number, so 2560 kB gives 2.5.
        if (std::sscanf(line.c_str(), "Private_Dirty: %lld kB", &kib) == 1)
            return double(kib) / 1024;
    }
    // A process that has ended, or whose file cannot be read, counts as nothing.
    return 0;
}

} // namespace

std::vector<pid_t> DescendantsNamedByAge(std::string const& name)
{
    std::vector<pid_t> pids;
    // Names are compared whole, so a 16-letter name has to be passed already cut to 15.
    for (ProcessStat const& process : Descendants())
        if (process.name == name)
            pids.push_back(process.pid);
    return pids;
}

int DescendantsNamed(std::string const& name)
{
    return int(DescendantsNamedByAge(name).size());
}

double TreePrivateDirtyMiB()
{
    // Added separately because Descendants leaves this process out.
    double total = PrivateDirtyMiB(getpid());
    for (auto const& process : Descendants())
        total += PrivateDirtyMiB(process.pid);
    return total;
}

} // namespace quorvi::test
