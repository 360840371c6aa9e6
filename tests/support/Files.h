#pragma once

#include <filesystem>
#include <string>

namespace quorvi::test {

// The file's bytes as they are; "" when it cannot be read.
std::string ReadFile(std::filesystem::path const& path);

// Makes the file hold exactly `content`, creating the folders it is in.
void WriteFile(std::filesystem::path const& path, std::string const& content);

} // namespace quorvi::test
