#include "platform/foundation/ProcessStat.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

namespace platform::foundation {
namespace {

// The next field of `fields` as a number; false if there is none.
template <typename Number>
bool TakeNumber(std::string_view& fields, Number& into)
{
    while (!fields.empty() && fields.front() == ' ')
        fields.remove_prefix(1);
    auto [end, error] = std::from_chars(fields.data(), fields.data() + fields.size(), into);
    if (error != std::errc() || (end != fields.data() + fields.size() && *end != ' ' && *end != '\n'))
        return false;
    fields.remove_prefix(std::size_t(end - fields.data()));
    return true;
}

} // namespace

std::optional<ProcessStat> ParseProcessStat(std::string_view line)
{
    std::size_t open = line.find(" (");
    std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2)
        return std::nullopt;
    ProcessStat stat;
    std::string_view pid = line.substr(0, open);
    if (!TakeNumber(pid, stat.pid) || !pid.empty())
        return std::nullopt;
    stat.name = std::string(line.substr(open + 2, close - open - 2));
    // " S parent": one letter of state after the name.
    std::string_view fields = line.substr(close + 1);
    if (fields.size() < 3 || fields[0] != ' ' || fields[2] != ' ')
        return std::nullopt;
    stat.state = fields[1];
    fields.remove_prefix(2);
    if (!TakeNumber(fields, stat.parent))
        return std::nullopt;
    // The start time is the 22nd field of the line, the 18th after the parent.
    long long skipped = 0;
    for (int field = 5; field < 22; ++field)
        if (!TakeNumber(fields, skipped))
            return std::nullopt;
    if (!TakeNumber(fields, stat.startTime))
        return std::nullopt;
    return stat;
}

std::optional<ProcessStat> ReadProcessStat(pid_t pid)
{
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string line;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        line.append(buffer, std::size_t(got));
    ::close(fd);
    // A process that ends while it is read gives an error, not an end of file.
    if (got < 0)
        return std::nullopt;
    return ParseProcessStat(line);
}

} // namespace platform::foundation
