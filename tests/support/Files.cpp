/*
 * Reads and writes whole files in binary mode, so line endings and null bytes survive unchanged.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

namespace quorvi::test {

namespace fs = std::filesystem;

std::string ReadFile(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteFile(fs::path const& path, std::string const& content)
{
    fs::create_directories(path.parent_path());
    // Opening truncates an existing file; the temporary stream closes, and so flushes, at the
    // semicolon.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace quorvi::test
