#pragma once

// One process's line of /proc/PID/stat, as far as the browser, its tests and
// its benchmarks read it. Plain C++ and POSIX, no GLib: the benchmarks' bare
// reference programs read it too, without the platform library.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

struct ProcessStat {
    pid_t pid = 0;
    std::string name; // as the kernel shortens it (at most 15 characters)
    char state = 0;   // 'R', 'S', 'Z' and so on
    pid_t parent = 0;
    unsigned long long startTime = 0; // clock ticks after boot
};

// "pid (name) state parent ... starttime ...": the name may hold anything,
// spaces and ')' too, so the fields are those after its last ')'. No value
// for a line that ends before the start time or is not such a line.
std::optional<ProcessStat> ParseProcessStat(std::string_view line);

// No value when the process is gone, also while it is read.
std::optional<ProcessStat> ReadProcessStat(pid_t pid);

} // namespace platform::foundation
