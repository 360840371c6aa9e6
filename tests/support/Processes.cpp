#include "support/Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace quorvi::test {
namespace {

struct Process {
    pid_t pid = 0;
    std::string name;
    unsigned long long startTime = 0; // clock ticks since boot
};

// The processes below this one, zombies left out, the earliest started
// first.
std::vector<Process> Descendants()
{
    std::map<pid_t, std::vector<Process>> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::ostringstream read;
            read << stat.rdbuf();
            std::string text = read.str();
            // The name may hold spaces and parentheses: the fields follow the last ')'.
            auto open = text.find('(');
            auto close = text.rfind(')');
            if (open == std::string::npos || close == std::string::npos || close < open)
                continue;
            std::istringstream fields(text.substr(close + 1));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            // On to the start time, the 22nd field (the parent was the 4th).
            std::string skipped;
            for (int field = 5; field < 22; ++field)
                fields >> skipped;
            Process process{pid, text.substr(open + 1, close - open - 1), 0};
            fields >> process.startTime;
            if (state != "Z")
                children[parent].push_back(std::move(process));
        }
        closedir(proc);
    }
    std::vector<Process> found;
    std::vector<pid_t> pending{getpid()};
    while (!pending.empty()) {
        pid_t pid = pending.back();
        pending.pop_back();
        for (Process const& child : children[pid]) {
            found.push_back(child);
            pending.push_back(child.pid);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](Process const& a, Process const& b) {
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
        if (std::sscanf(line.c_str(), "Private_Dirty: %lld kB", &kib) == 1)
            return double(kib) / 1024;
    }
    return 0;
}

} // namespace

std::vector<pid_t> DescendantsNamedByAge(std::string const& name)
{
    std::vector<pid_t> pids;
    for (Process const& process : Descendants())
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
    double total = PrivateDirtyMiB(getpid());
    for (auto const& process : Descendants())
        total += PrivateDirtyMiB(process.pid);
    return total;
}

} // namespace quorvi::test
