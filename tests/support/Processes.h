#pragma once

#include <string>

namespace quorvi::test {

// How many of the processes below this one (children, their children, and
// so on; zombies left out) run a program of that name, as the kernel
// shortens it (/proc/PID/comm: at most 15 characters).
int DescendantsNamed(std::string const& name);

} // namespace quorvi::test
