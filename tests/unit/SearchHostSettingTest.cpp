/*
 * Checks by a table which texts are accepted as a search host: a name or address with an optional
 * port, without a scheme, path, query or spaces.
 */
#include "app/SearchHostSetting.h"

#include <gtest/gtest.h>

namespace QuorviBrowser {
namespace {

TEST(IsValidSearchHost, AcceptsAHostWithAnOptionalPortAndNothingElse)
{
    // Ports 0 and 70000 lie outside 1 to 65535; an IPv6 address needs both brackets, which keep
    // its colons apart from the port's.
    struct {
        char const* text;
        bool valid;
    } const rows[] = {
        {"www.search.test", true}, {"127.0.0.1:8080", true}, {"localhost", true},
        {"[::1]:43210", true},     {"[::1]", true},          {"", false},
        {"https://x.test", false}, {"x.test/path", false},   {"x.test:0", false},
        {"x.test:70000", false},   {"x.test:", false},       {"two words", false},
        {"x..test", false},        {"[::1", false},          {"x.test?q=1", false},
        {".x.test", false},
    };
    for (auto const& row : rows)
        EXPECT_EQ(IsValidSearchHost(row.text), row.valid) << "text: " << row.text;
}

} // namespace
} // namespace QuorviBrowser
