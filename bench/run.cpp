// Runs a program and measures it; prints one line of key=value pairs.
//
//   quorvi-bench-run [--timeout S] -- PROGRAM ARGS...
//       waits for it to exit: wall_s, maxrss_kib (its peak resident set), status
//
// It makes itself the reaper of orphans, so helper processes that outlive
// their parents are still stopped when the time runs out.

#include "ProcessTree.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace bench;

int main(int argc, char** argv)
{
    double timeout = 120;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeout = std::atof(argv[++i]);
        else
            Fail(std::string("unknown option ") + argv[i]);
    }
    if (i + 1 >= argc)
        Fail("usage: quorvi-bench-run [--timeout S] -- PROGRAM ARGS...");
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    double started = Now();
    pid_t child = Start(argv + i + 1);
    int status = 0;
    rusage usage{};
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
