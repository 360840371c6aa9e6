// The processes a benchmark helper started, found through /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

double Now();                 // monotonic seconds
long long RealMicroseconds(); // wall clock, as the server logs it
[[noreturn]] void Fail(std::string const& message);

// Starts ARGV as a child; never returns in the child.
pid_t Start(char** argv);

// Every process below this one, through the parent links in /proc; zombies
// count only when asked (while waiting for them to go).
std::vector<pid_t> Descendants(bool zombies = false);

// Asks CHILD to quit, then kills whatever is left of the tree after 5 s.
void StopAll(pid_t child);

// Memory of one process, from /proc/PID/smaps_rollup, in KiB.
struct Memory {
    long long privateDirty = 0;
    long long pss = 0;
    long long rss = 0;
};
Memory MemoryOf(pid_t pid);

} // namespace bench
