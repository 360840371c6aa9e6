/*
 * Checks how typed text becomes an address and how white space is trimmed from both ends of UTF-8
 * text. The first test runs a table of typed strings through AddressFromTypedText with one fixed
 * search host and compares whole addresses. The others call TrimWhiteSpace directly, so a trimming
 * mistake shows apart from a wrong classification. They go from well-formed text to bytes that are
 * not valid UTF-8.
 */
#include "tabs/AddressResolution.h"

#include <gtest/gtest.h>

namespace QuorviBrowser {
namespace {

constexpr char const* host = "search.test";
// Must name the same host as the constant above, or the rows that expect a search fail.
std::string const search = "https://search.test/search?q=";

struct Row {
    char const* typed;
    std::string address;
};

TEST(AddressFromTypedText, ClassifiesAndBuildsTheAddress)
{
    Row const rows[] = {
        {"weather", search + "weather"},
        {"hello world", search + "hello%20world"},
        {"кот", search + "%D0%BA%D0%BE%D1%82"},
        {"node.js tutorial", search + "node.js%20tutorial"},
        {"1+1=2 & more", search + "1%2B1%3D2%20%26%20more"},
        {"http://localhost/start", search + "http%3A%2F%2Flocalhost%2Fstart"},
        {"a/b?c=d#e", search + "a%2Fb%3Fc%3Dd%23e"},
        {"100%", search + "100%25"},
        {"~user_name-x", search + "~user_name-x"},
        {"site.test", "https://site.test"},
        {"site.test/a?b=1", "https://site.test/a?b=1"},
        {"192.168.0.1", "https://192.168.0.1"},
        {"3.14", "https://3.14"},
        {"http://site.test", "http://site.test"},
        {"https://site.test/path", "https://site.test/path"},
        {"ftp://site.test", "https://ftp://site.test"},
        {"HTTP://SITE.TEST", "https://HTTP://SITE.TEST"},
        // A host that merely begins with "http" is a host, not a scheme.
        {"httpbin.org", "https://httpbin.org"},
        {"httpwatch.com", "https://httpwatch.com"},
        {"httpbin.org:8080/x", "https://httpbin.org:8080/x"},
        {"http.site.test", "https://http.site.test"},
        // A no-break space inside is not a space: not a search.
        {"site.test/a\u00A0b", "https://site.test/a\u00A0b"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(AddressFromTypedText(row.typed, host), row.address) << "typed: " << row.typed;
}

TEST(TrimWhiteSpace, RemovesEveryKindOfUnicodeWhiteSpaceAtBothEnds)
{
    char const* const spaces[] = {" ",      "\t",     "\n",     "\r",     "\v",     "\f",
                                  "\u0085", "\u00A0", "\u1680", "\u2000", "\u2003", "\u200A",
                                  "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
    for (char const* space : spaces) {
        // Two characters in front and one behind, so trimming has to repeat and not stop after the
        // first. For U+3000 that is six bytes in front and three at the end.
        std::string padded = std::string(space) + space + "site.test/a?b=1" + space;
        EXPECT_EQ(TrimWhiteSpace(padded), "site.test/a?b=1") << "white space U+" << std::hex << int(space[0]);
    }
}

TEST(TrimWhiteSpace, KeepsInnerWhiteSpaceAndOtherCharacters)
{
    EXPECT_EQ(TrimWhiteSpace("  hello world  "), "hello world");
    EXPECT_EQ(TrimWhiteSpace("\u00A0a\u00A0b\u00A0"), "a\u00A0b");
    EXPECT_EQ(TrimWhiteSpace("кот"), "кот");
    // A zero-width space is not white space in Unicode's sense.
    EXPECT_EQ(TrimWhiteSpace("\u200Bx"), "\u200Bx");
    // Text that is white space throughout trims to nothing, even when one-byte and three-byte
    // characters are mixed.
    EXPECT_EQ(TrimWhiteSpace(" \t\u3000 "), "");
    EXPECT_EQ(TrimWhiteSpace(""), "");
}

TEST(TrimWhiteSpace, KeepsBrokenUtf8AndWhatOnlyLooksLikeWhiteSpace)
{
    // Both fields are std::string so that a row can hold NUL bytes by giving its length. In that
    // row the NULs stand outermost and are not white space, so the spaces behind them stay. The
    // bytes C0 A0 would decode to a plain space if the overlong form were accepted. In the last
    // row the scan from the end must take off exactly E2 80 A8 and leave the lone 80 before it.
    struct {
        std::string text;
        std::string trimmed;
    } const rows[] = {
        {" \xD0 ", "\xD0"},
        {"\xE3\x80", "\xE3\x80"}, // U+3000 cut short
        {" \x80\x80\x80\x80\x80 ", "\x80\x80\x80\x80\x80"},
        {"\xC0\xA0x\xC0\xA0", "\xC0\xA0x\xC0\xA0"}, // the space, spelt too long
        {"\xE0\x80\xA0x", "\xE0\x80\xA0x"},
        {"\xED\xA0\x80 ", "\xED\xA0\x80"}, // a surrogate
        {"x\xF8\x88\x80\x80\x80", "x\xF8\x88\x80\x80\x80"},
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {std::string("\0 x \0", 5), std::string("\0 x \0", 5)},
        {"\x80\xE2\x80\xA8", "\x80"}, // U+2028 after a stray byte
    };
    for (auto const& row : rows)
        EXPECT_EQ(TrimWhiteSpace(row.text), row.trimmed);
}

} // namespace
} // namespace QuorviBrowser
