#include "platform/foundation/Uri.h"
#include "platform/foundation/UriDisplayForm.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(Uri, AcceptsAbsoluteAddressesAndKeepsTheirRawText)
{
    char const* const accepted[] = {
        "https://site.test",       "https://site.test/a?b=1", "https://3.14",   "http://127.0.0.1:8080/x",
        "https://[::1]:8443/",     "ms-appx:///MainPage.xaml", "about:blank",   "https://кот.рф/",
        "https://site.test./path", "https://search.test/search?q=%D0%BA",
        // As engines report them: a '%' that starts no escape, made-up content.
        "https://s.test/100%.zip", "https://s.test/a%zz?q=5%", "blob:https://s.test/2f1c-77a0",
        "data:application/octet-stream;base64,SGVsbG8=", "data:text/plain,hello world",
    };
    for (char const* text : accepted) {
        Uri uri(text);
        EXPECT_EQ(uri.RawUri(), text);
    }
}

TEST(Uri, RefusesTextThatIsNoAbsoluteAddress)
{
    char const* const refused[] = {
        "site.test", "", "https://.", "https://", "https://a..b/", "http:foo.bar", "/relative", "https://a b.test/",
    };
    for (char const* text : refused)
        EXPECT_THROW(Uri{text}, InvalidArgumentError) << "text: " << text;
}

TEST(UriDisplayForm, ShowsTheCanonicalReadableForm)
{
    struct {
        char const* raw;
        char const* shown;
    } const rows[] = {
        {"HTTPS://Site.TEST", "https://site.test/"},
        {"https://site.test:443/a", "https://site.test/a"},
        {"http://site.test:80", "http://site.test/"},
        {"http://site.test:8080/", "http://site.test:8080/"},
        {"https://search.test/search?q=%D0%BA%D0%BE%D1%82", "https://search.test/search?q=кот"},
        {"https://search.test/search?q=hello%20world", "https://search.test/search?q=hello world"},
        // Escapes that would change the address stay.
        {"https://s.test/search?q=a%23b%3Fc%25d%26e", "https://s.test/search?q=a%23b%3Fc%25d&e"},
        // Invalid UTF-8 stays escaped, the valid part around it is decoded.
        {"https://s.test/%FF%D0%BA", "https://s.test/%FFк"},
        {"https://s.test/%D0", "https://s.test/%D0"},
        // Control characters stay escaped.
        {"https://s.test/a%0Ab", "https://s.test/a%0Ab"},
        {"https://s.test/path#Frag", "https://s.test/path#Frag"},
        {"https://[::1]:8443/x", "https://[::1]:8443/x"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(UriDisplayForm(row.raw).value_or("(none)"), row.shown) << "raw: " << row.raw;
    EXPECT_EQ(Uri("HTTPS://Site.TEST").ToString(), "https://site.test/");
}

TEST(Uri, EscapesAndUnescapesComponents)
{
    EXPECT_EQ(Uri::EscapeComponent("a b/c?d#e&f+g=h%i"), "a%20b%2Fc%3Fd%23e%26f%2Bg%3Dh%25i");
    EXPECT_EQ(Uri::EscapeComponent("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Uri::UnescapeComponent("/files/report%20final.pdf"), "/files/report final.pdf");
    EXPECT_EQ(Uri::UnescapeComponent("100%"), "100%");
    EXPECT_EQ(Uri::UnescapeComponent("%zz%4"), "%zz%4");
}

} // namespace
} // namespace platform::foundation
