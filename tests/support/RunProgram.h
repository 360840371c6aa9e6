#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {

// Runs a program to its end; gives its standard output, or nothing (with
// the reason in `failure`) when it could not run or did not succeed.
std::optional<std::string> RunProgram(std::vector<std::string> const& argv, std::string* failure = nullptr);

// `argv` as the null-terminated array that GLib's spawning functions take;
// it points into `argv`.
std::vector<char const*> ArgvPointers(std::vector<std::string> const& argv);

} // namespace quorvi::test
