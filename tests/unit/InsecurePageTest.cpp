#include "platform/ui/InsecurePageMark.h"

#include <gtest/gtest.h>

namespace {

TEST(InsecurePage, OnlyPlainHttpIsMarked)
{
    struct {
        char const* address;
        bool insecure;
    } const rows[] = {
        {"http://example.test/", true},
        {"HTTP://example.test/", true},
        {"https://example.test/", false},
        {"httpx://example.test/", false},
        {"about:blank", false},
        {"", false},
        {"http", false},
        {"file:///tmp/a", false},
    };
    for (auto const& row : rows)
        EXPECT_EQ(platform::ui::detail::IsInsecurePage(row.address), row.insecure) << row.address;
}

} // namespace
