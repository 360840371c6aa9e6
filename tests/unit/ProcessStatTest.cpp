/*
 * Checks the reading of a process's stat line, first on written lines and then on the running test
 * itself. The table glues a varying beginning to one shared tail, so a row shows just the id,
 * name, state and parent that it is about. Lines cut short or malformed must give no value at all,
 * not a partly filled one.
 */
#include "platform/foundation/ProcessStat.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace platform::foundation {
namespace {

// The fields after the parent, up to the start time (22nd) and a few beyond.
constexpr char const* tail = " 10 10 0 -1 4194560 811 0 0 0 3 1 0 0 20 0 1 0 987654 12345 678 18446744073709551615\n";

// The kernel writes the name unescaped, so it may hold spaces and parentheses, and the last ')' is
// what ends it. Stopping at the first one in "42 (x) R 99 () S 7" would give state R and parent 99
// instead of S and 7.
TEST(ProcessStat, TakesTheFieldsAfterTheNamesLastParenthesis)
{
    struct {
        std::string line;
        std::optional<ProcessStat> stat;
    } const rows[] = {
        {std::string("42 (bash) S 7") + tail, ProcessStat{42, "bash", 'S', 7, 987654}},
        {std::string("42 (Web Content) R 7") + tail, ProcessStat{42, "Web Content", 'R', 7, 987654}},
        {std::string("42 (a) (b) Z 7") + tail, ProcessStat{42, "a) (b", 'Z', 7, 987654}},
        {std::string("42 (x) R 99 () S 7") + tail, ProcessStat{42, "x) R 99 (", 'S', 7, 987654}},
        {std::string("42 () S 7") + tail, ProcessStat{42, "", 'S', 7, 987654}},
        {std::string("42 (((() S 7") + tail, ProcessStat{42, "(((", 'S', 7, 987654}},
        // Ends at the start time, without a line break.
        {"42 (n) S 7 10 10 0 -1 4194560 811 0 0 0 3 1 0 0 20 0 1 0 987654", ProcessStat{42, "n", 'S', 7, 987654}},
        // Truncated: before the start time, inside the name, before the state.
        {"42 (n) S 7 10 10 0 -1 4194560 811 0 0 0 3 1 0 0 20 0 1 0", std::nullopt},
        {"42 (n) S 7 10 10", std::nullopt},
        {"42 (Web Cont", std::nullopt},
        {"42 (n)", std::nullopt},
        {"42 (n) S", std::nullopt},
        {"", std::nullopt},
        // Not such a line.
        {std::string("x (n) S 7") + tail, std::nullopt},
        {std::string("42 n S 7") + tail, std::nullopt},
        {std::string("42 (n) S x") + tail, std::nullopt},
        {std::string("42 (n) SS 7") + tail, std::nullopt},
        {"42 (n) S 7 10 10 0 -1 4194560 811 0 0 0 3 1 0 0 20 0 1 0 98x", std::nullopt},
    };
    for (auto const& row : rows) {
        auto stat = ParseProcessStat(row.line);
        // Fatal on a mismatch, because both optionals are dereferenced below.
        ASSERT_EQ(stat.has_value(), row.stat.has_value()) << row.line;
        if (!stat)
            continue;
        EXPECT_EQ(stat->pid, row.stat->pid) << row.line;
        EXPECT_EQ(stat->name, row.stat->name) << row.line;
        EXPECT_EQ(stat->state, row.stat->state) << row.line;
        EXPECT_EQ(stat->parent, row.stat->parent) << row.line;
        EXPECT_EQ(stat->startTime, row.stat->startTime) << row.line;
    }
}

TEST(ProcessStat, ReadsThisProcessAndNothingOfOneThatIsGone)
{
    auto self = ReadProcessStat(::getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->pid, ::getpid());
    EXPECT_EQ(self->parent, ::getppid());
    // A process that reads its own state is running at that moment.
    EXPECT_EQ(self->state, 'R');
    // Counted from the start of the system, so not 0 here.
    EXPECT_GT(self->startTime, 0u);
    // No process has a negative id.
    EXPECT_FALSE(ReadProcessStat(-1));
}

} // namespace
} // namespace platform::foundation
