#pragma once

#include <string>

namespace quorvi::test {

// How many of the processes below this one (children, their children, and
// so on; zombies left out) run a program of that name, as the kernel
// shortens it (/proc/PID/comm: at most 15 characters).
int DescendantsNamed(std::string const& name);

// The private dirty memory of this process and every process below it, from
// /proc/PID/smaps_rollup, in MiB.
double TreePrivateDirtyMiB();

} // namespace quorvi::test
