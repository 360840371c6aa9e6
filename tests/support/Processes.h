#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvi::test {

// The processes below this one (children, their children, and so on;
// zombies left out) that run a program of that name, as the kernel shortens
// it (/proc/PID/comm: at most 15 characters), the earliest started first.
std::vector<pid_t> DescendantsNamedByAge(std::string const& name);

// How many of them there are.
int DescendantsNamed(std::string const& name);

// The private dirty memory of this process and every process below it, from
// /proc/PID/smaps_rollup, in MiB.
double TreePrivateDirtyMiB();

} // namespace quorvi::test
