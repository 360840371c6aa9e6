#include "platform/foundation/SiteName.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(SiteName, NamesTheSiteByItsShownHostAndAnyPortOfItsOwn)
{
    struct {
        char const* address;
        char const* shown;
    } const rows[] = {
        {"https://Site.TEST/path?q=1", "site.test"},
        {"https://site.test:443/", "site.test"},
        {"http://site.test:8080/a", "site.test:8080"},
        {"http://127.0.0.1:41234/private", "127.0.0.1:41234"},
        {"https://[::1]:8443/x", "[::1]:8443"},
        {"https://[fe80::1%25a%40b]/", "[fe80::1%25a%40b]"},
        {"https://%D0%BA%D0%BE%D1%82.test/", "кот.test"},
        // User info never shows: it could pass another host off as the site.
        {"https://www.bank.example@evil.test/", "evil.test"},
        {"https://alice:S3cret@site.test/", "site.test"},
        // No host, no site.
        {"about:blank", "(none)"},
        {"data:text/html,http://site.test/", "(none)"},
        {"file:///etc/hostname", "(none)"},
        {"not an address", "(none)"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(SiteDisplayHost(row.address).value_or("(none)"), row.shown) << row.address;
}

TEST(SiteName, AnOriginIsTheSchemeHostAndPortTogether)
{
    struct {
        char const* first;
        char const* second;
        bool same;
    } const rows[] = {
        {"https://site.test/a", "https://site.test:443", true},
        {"http://Site.Test/", "HTTP://site.test:80/b?c", true},
        {"http://127.0.0.1:41234/page", "http://127.0.0.1:41234", true},
        {"https://bank.example@evil.test/", "https://evil.test", true},
        {"http://127.0.0.1:41234/page", "http://127.0.0.1:41235", false},
        {"http://site.test/", "https://site.test/", false},
        {"https://site.test/", "https://other.test/", false},
        {"https://sub.site.test/", "https://site.test/", false},
        {"https://www.bank.example@evil.test/", "https://www.bank.example/", false},
        // An '@' in an address literal's zone ends no user info.
        {"https://[fe80::1%25a%40b]/", "https://b/", false},
        {"https://u@[fe80::1%25a%40b]/", "https://[fe80::1%25a%40b]:443/", true},
        {"about:blank", "about:blank", false},
        {"", "https://site.test/", false},
    };
    for (auto const& row : rows)
        EXPECT_EQ(SameOrigin(row.first, row.second), row.same) << row.first << " and " << row.second;
}

} // namespace
} // namespace platform::foundation
