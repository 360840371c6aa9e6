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

// One process of a browser's tree, as /proc tells it.
struct TreeProcess {
    pid_t pid = 0;
    pid_t parent = 0;
    std::string name; // as the kernel shortens it
    unsigned long long startTime = 0;
    // For a bubblewrap process: the file name of the program it runs (from
    // its command line, after "--"), which it keeps when that has ended.
    std::string sandboxed;
};

// What each process of a web engine browser's tree is there for, ROOT being
// the browser itself ("ui"); the roles are words without spaces:
//   network              the engine's network process
//   tab-web              a tab's web process
//   spare-web            one started ahead for the next new tab: the youngest
//                        web processes beyond the TABS that have one (TABS
//                        -1 when not known: then every one is a tab's)
//   tab-proxy            the xdg-dbus-proxy the engine starts, in a sandbox of
//                        its own, just before each web process; spare-proxy
//   ended-proxy          one whose web process has ended
//   ROLE-bwrap           a bubblewrap process (two a sandbox) of the sandbox
//                        around ROLE; ended-web-bwrap, of a web process gone
//   other:NAME           anything else, by its name
// Gives one role for each of PROCESSES, in their order.
std::vector<std::string> ProcessRoles(std::vector<TreeProcess> const& processes, pid_t root, int tabs);

// Every process below this one (and this one, when it is ROOT), with its
// role and its memory.
struct RoleReading {
    std::string role;
    pid_t pid = 0;
    Memory memory;
};
std::vector<RoleReading> ReadRoles(pid_t root, int tabs);

} // namespace bench
