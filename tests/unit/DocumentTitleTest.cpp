#include "platform/web/DocumentTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::web {
namespace {

std::string Repeat(std::string const& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The ellipsis comes on top of the limit: one letter too many gives the full limit of letters plus
// "…". In the mixed case, limit - 1 letters and "Ж" fill the limit, so the emoji and the "x" go. A
// byte that is not UTF-8 counts as one character and is kept unchanged.
TEST(ShortTitle, KeepsTitlesUpToTheLimitAndCutsLongerOnesBetweenCharacters)
{
    // Taken from the header, so the cases follow when the limit changes.
    std::size_t const limit = TitleCharacterLimit;
    struct Case {
        char const* what;
        std::string title;
        std::string shown;
    };
    Case const cases[] = {
        {"empty", "", ""},
        {"short", "Новости", "Новости"},
        {"exactly the limit", Repeat("a", limit), Repeat("a", limit)},
        {"one over", Repeat("a", limit + 1), Repeat("a", limit) + "…"},
        {"two-byte characters", Repeat("Ж", limit + 5), Repeat("Ж", limit) + "…"},
        {"four-byte characters", Repeat("😀", limit * 2), Repeat("😀", limit) + "…"},
        {"mixed widths at the cut", Repeat("a", limit - 1) + "Ж😀x", Repeat("a", limit - 1) + "Ж…"},
        {"a stray byte counts as one", Repeat("\xff", limit + 1), Repeat("\xff", limit) + "…"},
        {"megabytes", Repeat("T", 5 * 1024 * 1024), Repeat("T", limit) + "…"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(ShortTitle(c.title), c.shown) << c.what;
}

} // namespace
} // namespace platform::web
