#include "ProcessTree.h"

#include "platform/foundation/ProcessStat.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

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
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace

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

Memory MemoryOf(pid_t pid)
{
    Memory memory;
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    auto value = [&line](char const* name, long long& into) {
        std::size_t length = std::strlen(name);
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

} // namespace bench
