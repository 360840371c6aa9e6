#include "platform/foundation/Uri.h"
#include "platform/foundation/UriDisplayForm.h"

#include <gtest/gtest.h>

namespace platform::foundation {
namespace {

TEST(Uri, AcceptsAbsoluteAddressesAndKeepsTheirRawText)
{
    char const* const accepted[] = {
        "https://site.test",
        "https://site.test/a?b=1",
        "https://3.14",
        "http://127.0.0.1:8080/x",
        "https://[::1]:8443/",
        "ms-appx:///MainPage.xaml",
        "about:blank",
        "https://кот.рф/",
        "https://site.test./path",
        "https://search.test/search?q=%D0%BA",
        // As engines report them: a '%' that starts no escape, made-up content.
        "https://s.test/100%.zip",
        "https://s.test/a%zz?q=5%",
        "blob:https://s.test/2f1c-77a0",
        "data:application/octet-stream;base64,SGVsbG8=",
        "data:text/plain,hello world",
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
    // Found by fuzzing: the parser stopped at a NUL and took the rest for gone.
    EXPECT_THROW(Uri(std::string_view("https://site.test/\0evil", 22)), InvalidArgumentError);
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
        {"https://site.test?x=1#y", "https://site.test/?x=1#y"},
        {"https://s.test/path#Frag", "https://s.test/path#Frag"},
        {"https://[::1]:8443/x", "https://[::1]:8443/x"},
        // A zone is shown escaped: decoded, a '#' in it would end the host.
        {"https://[FE80::1%25eth0]/x", "https://[fe80::1%25eth0]/x"},
        {"ht://[::%%%2333]:8", "ht://[::%25%25%2333]:8/"},
        // An '@' of the zone is the zone's own, not the end of a user info.
        {"ht://[::%%%%%400C%%%%%%2333<333]:8", "ht://[::%25%25%25%25%400c%25%25%25%25%25%2333%3C333]:8/"},
        {"https://u@[fe80::1%25a%40b]/", "https://[fe80::1%25a%40b]/"},
        {"https://%D0%BA%D0%BE%D1%82.test/", "https://кот.test/"},
        {"about:blank", "about:blank"},
        // Words beyond ASCII read as words, whatever the case of the escapes.
        {"https://search.test/search?q=%D0%BA%D0%BE%D1%82", "https://search.test/search?q=кот"},
        {"https://s.test/%d0%bf%d1%91%d1%81", "https://s.test/пёс"},
        // Escapes of ASCII stay: decoded, each would ask for something else.
        {"https://s.test/search?q=hello%20world", "https://s.test/search?q=hello%20world"},
        {"https://s.test/search?q=a%23b%3Fc%25d%26e%2Bf%3Dg%2Fh%5Ci",
         "https://s.test/search?q=a%23b%3Fc%25d%26e%2Bf%3Dg%2Fh%5Ci"},
        {"https://s.test/%41%7E", "https://s.test/%41%7E"},
        // A '%' that starts no escape stands for itself.
        {"https://s.test/100%", "https://s.test/100%"},
        {"https://s.test/a%zz%D0%BA%", "https://s.test/a%zzк%"},
        // Invalid UTF-8 stays escaped, the valid part around it is decoded.
        {"https://s.test/%FF%D0%BA", "https://s.test/%FFк"},
        {"https://s.test/%D0", "https://s.test/%D0"},
        // Characters that could disguise the address stay escaped:
        // controls (C0, DEL, C1), bidirectional controls, other format
        // characters, and every kind of space.
        {"https://s.test/a%0Ab%7F%C2%85%C2%9B", "https://s.test/a%0Ab%7F%C2%85%C2%9B"},
        {"https://s.test/%E2%80%AEgpj.exe", "https://s.test/%E2%80%AEgpj.exe"},
        {"https://s.test/%D8%9C%E2%80%8E%E2%80%8F%E2%80%AA%E2%81%A6%E2%81%A9",
         "https://s.test/%D8%9C%E2%80%8E%E2%80%8F%E2%80%AA%E2%81%A6%E2%81%A9"},
        {"https://s.test/%EF%BB%BF%E2%80%8B%C2%AD%E2%81%A0", "https://s.test/%EF%BB%BF%E2%80%8B%C2%AD%E2%81%A0"},
        {"https://s.test/a%C2%A0b%E3%80%80c%E2%80%A8d%E2%80%AF%E1%9A%80",
         "https://s.test/a%C2%A0b%E3%80%80c%E2%80%A8d%E2%80%AF%E1%9A%80"},
        {"https://s.test/%D0%BA%E2%80%AE%D1%82", "https://s.test/к%E2%80%AEт"},
        // The same characters standing raw in the text are escaped.
        {"https://s.test/\u202Egpj.exe", "https://s.test/%E2%80%AEgpj.exe"},
        {"https://s.test/кот\u00A0пёс", "https://s.test/кот%C2%A0пёс"},
        {"https://\u202Es.test/", "https://%E2%80%AEs.test/"},
        // User info never shows: it can pass another host off as the one
        // shown, and a password would be read off the screen.
        {"https://www.bank.example@127.0.0.1:8443/", "https://127.0.0.1:8443/"},
        {"https://alice:S3cretPassw0rd@site.test/account", "https://site.test/account"},
        {"http://user@Site.TEST", "http://site.test/"},
        {"https://@site.test/", "https://site.test/"},
        {"https://a%40b:p%3Aw@[::1]:8443/x", "https://[::1]:8443/x"},
        // The engine takes the host after the last '@'; so does the display.
        {"https://bank.example@x@evil.test:8443/", "https://evil.test:8443/"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(UriDisplayForm(row.raw).value_or("(none)"), row.shown) << "raw: " << row.raw;
    EXPECT_EQ(Uri("HTTPS://Site.TEST").ToString(), "https://site.test/");
    for (char const* notAnAddress : {"", "site.test", "/relative"})
        EXPECT_FALSE(UriDisplayForm(notAnAddress)) << notAnAddress;
    EXPECT_FALSE(UriDisplayForm(std::string_view("https://s.test/\0x", 17)));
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
