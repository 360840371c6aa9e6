#include "support/Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace quorvi::test {

namespace {

struct Process {
    pid_t pid;
    std::string comm;
};

// The processes below this one, zombies left out.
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
            if (state != "Z")
                children[parent].push_back({pid, text.substr(open + 1, close - open - 1)});
        }
        closedir(proc);
    }
    std::vector<Process> found;
    std::vector<pid_t> pending{getpid()};
    while (!pending.empty()) {
        pid_t pid = pending.back();
        pending.pop_back();
        for (auto const& child : children[pid]) {
            found.push_back(child);
            pending.push_back(child.pid);
        }
    }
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

int DescendantsNamed(std::string const& name)
{
    int count = 0;
    for (auto const& process : Descendants())
        count += process.comm == name;
    return count;
}

double TreePrivateDirtyMiB()
{
    double total = PrivateDirtyMiB(getpid());
    for (auto const& process : Descendants())
        total += PrivateDirtyMiB(process.pid);
    return total;
}

} // namespace quorvi::test
