/*
 * Checks how a download gets its file name, from the address or from a name the page supplies.
 * FileNameFromAddress is tried with ordinary and then with awkward addresses, SafeFileName with
 * raw names, and FileNameForDownload with both sources at once. The second table also passes each
 * result through SafeFileName again, which ties the two functions to the same rules.
 */
#include "downloads/DownloadNaming.h"

#include <gtest/gtest.h>

namespace QuorviBrowser {
namespace {

// Separators count after decoding: "a%2Fb.txt" gives "b.txt", and "files%2F" ends in a separator,
// so nothing is left and the fallback name is used. A percent sign without two hex digits after it
// stays: in "50%25%off.zip" the %25 becomes "%" and "%of" is kept, giving "50%%off.zip". A plus is
// not turned into a space.
TEST(FileNameFromAddress, TakesTheDecodedLastPathSegment)
{
    struct {
        char const* address;
        char const* name;
    } const rows[] = {
        {"https://s.test/files/report.pdf", "report.pdf"},
        {"https://s.test/files/report%20final.pdf", "report final.pdf"},
        {"https://s.test/get.php?id=5", "get.php"},
        {"https://s.test/download", "download"},
        {"https://s.test/a%2Fb.txt", "b.txt"},
        {"https://s.test/dir%5Cname.txt", "name.txt"},
        {"https://s.test/%D0%BE%D1%82%D1%87%D0%B5%D1%82.pdf", "отчет.pdf"},
        {"https://s.test/a+b.zip", "a+b.zip"},
        {"https://s.test/x.zip#part", "x.zip"},
        {"https://s.test", "file_downloaded"},
        {"https://s.test/", "file_downloaded"},
        {"https://s.test/files/", "file_downloaded"},
        {"https://s.test/files%2F", "file_downloaded"},
        {"https://s.test/100%.zip", "100%.zip"},
        {"https://s.test/50%25%off.zip", "50%%off.zip"},
        {"blob:https://s.test/2f1c-77a0", "2f1c-77a0"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(FileNameFromAddress(row.address), row.name) << "address: " << row.address;
}

// What a file system would refuse, or what would let the name pass for
// another, becomes the safe form rather than failing the download.
TEST(FileNameFromAddress, GivesTheSafeFormOfNamesThatCouldNotBeSavedOrWouldMisleadAsTheyAre)
{
    // The lengths are chosen around a limit of 255 bytes; if MaxFileNameBytes changes, these
    // strings and the expected names must change too.
    std::string const n251(251, 'n'), n252(252, 'n'), n254(254, 'n'), n255(255, 'n');
    // Each letter takes two bytes in UTF-8, so the count is half the size in bytes.
    auto ya = [](int count) {
        std::string text;
        while (count-- > 0)
            text += "я";
        return text;
    };
    // Shortening takes from the stem and keeps the extension: 252 + 4 bytes is one too many, so
    // 251 + 4 remain. With 130 Cyrillic letters and ".pdf", 251 bytes are left for the stem; 125
    // letters take 250 and a 126th would not fit, so the name has 254 bytes. An extension of 300
    // characters cannot be kept, and the dot before it goes as well.
    struct {
        char const* what;
        std::string path;
        std::string name;
    } const rows[] = {
        {"a NUL character", "/a%00b", "a_b"},
        {"a line feed inside", "/a%0Ab", "a_b"},
        {"a line feed at the end", "/line%0A", "line"},
        {"a delete character", "/a%7Fb.txt", "a_b.txt"},
        {"a C1 control", "/a%C2%9Bb.txt", "a_b.txt"},
        {"the next-line control inside", "/a%C2%85b.txt", "a_b.txt"},
        {"right-to-left override", "/invoice%E2%80%AEfdp.exe", "invoice_fdp.exe"},
        {"left-to-right and right-to-left marks", "/a%E2%80%8Eb%E2%80%8Fc", "a_b_c"},
        {"an Arabic letter mark", "/a%D8%9Cb", "a_b"},
        {"embeddings and isolates", "/%E2%80%AAa%E2%80%ACb%E2%81%A6c%E2%81%A9.txt", "_a_b_c_.txt"},
        {"a zero-width space", "/a%E2%80%8Bb.pdf", "a_b.pdf"},
        {"a byte order mark", "/%EF%BB%BFreport.pdf", "_report.pdf"},
        {"a line separator inside", "/a%E2%80%A8b", "a_b"},
        {"a cp1251 name", "/%EE%F2%F7%E5%F2.zip", "%EE%F2%F7%E5%F2.zip"},
        {"a lower-case escape of a stray byte", "/%ee.zip", "%EE.zip"},
        {"a stray byte in Cyrillic", "/%D0%BE%FF.txt", "о%FF.txt"},
        {"a cut-off UTF-8 sequence", "/a%D0.txt", "a%D0.txt"},
        {"spaces around", "/%20%20report.pdf%20", "report.pdf"},
        {"tabs and dots around", "/%09..report.pdf.%09.", "report.pdf"},
        {"wide spaces around", "/%E2%80%83report%E3%80%80", "report"},
        {"a hidden-file dot", "/.profile", "profile"},
        {"a trailing dot", "/name.", "name"},
        {"dot", "/files/%2E", "file_downloaded"},
        {"dot dot", "/files/%2E%2E", "file_downloaded"},
        {"only dots and spaces", "/files/.%20.%20..", "file_downloaded"},
        {"a name of 256 bytes", "/" + n252 + ".zip", n251 + ".zip"},
        {"a long Cyrillic name, cut between letters", "/" + ya(130) + ".pdf", ya(125) + ".pdf"},
        {"a long name without extension", "/" + n255 + "nnnnn", n255},
        {"an extension too long to keep", "/" + n254 + "." + std::string(300, 'x'), n254},
    };
    for (auto const& row : rows) {
        std::string name = FileNameFromAddress("https://s.test" + row.path);
        EXPECT_EQ(name, row.name) << row.what;
        // Counts bytes, not characters, so Cyrillic names are held to the same limit.
        EXPECT_LE(name.size(), MaxFileNameBytes) << row.what;
        // Cleaning a clean name must change nothing. This is why a percent sign is not escaped
        // itself: "%EE.zip" would otherwise grow with each pass.
        EXPECT_EQ(SafeFileName(name), name) << row.what << ": the safe form is its own safe form";
    }
}

// The input here is a name, not an address, so a separator is replaced and the part before it
// kept: "a/b\c.txt" becomes "a_b_c.txt", where an address would give only its last segment.
TEST(SafeFileName, ReplacesSeparatorsAndSpellsOutRawBytesThatAreNotUtf8)
{
    EXPECT_EQ(SafeFileName("a/b\\c.txt"), "a_b_c.txt");
    EXPECT_EQ(SafeFileName("/"), "_");
    EXPECT_EQ(SafeFileName("\xEE\xF2.zip"), "%EE%F2.zip");
    // The length is given because a bare "\0" literal would make an empty string, which takes the
    // fallback name instead of "_".
    EXPECT_EQ(SafeFileName(std::string("\0", 1)), "_");
    EXPECT_EQ(SafeFileName(""), "file_downloaded");
    EXPECT_EQ(SafeFileName(".."), "file_downloaded");
    EXPECT_EQ(SafeFileName("отчет за май.pdf"), "отчет за май.pdf");
}

// What a page makes itself (blob:, data:) has an address that names
// nothing: the name the page gave it is used, in its safe form; every other
// address is named from itself, whatever name came with it.
TEST(FileNameForDownload, TakesThePagesNameOnlyWhereTheAddressNamesNothing)
{
    // For "../../.bashrc" the leading dots go first, leaving "/../.bashrc", and then the slashes
    // become underscores. The dots in the middle stay, but without a separator they no longer name
    // a parent folder.
    struct {
        char const* address;
        char const* pageGivenName;
        char const* name;
    } const rows[] = {
        {"blob:https://site.test/8a1e0c52-2f4b-4d44-9f0e-6c1d7b9f3e21", "report.pdf", "report.pdf"},
        {"data:application/octet-stream;base64,SGVsbG8=", "отчёт за май.txt", "отчёт за май.txt"},
        {"blob:https://site.test/8a1e0c52", "../../.bashrc", "_.._.bashrc"},
        {"data:text/plain,x", " notes.txt. ", "notes.txt"},
        // No name given: from the address, as before.
        {"blob:https://site.test/8a1e0c52", "", "8a1e0c52"},
        // Every http and https address keeps its own name.
        {"https://site.test/files/report.pdf", "invoice.exe", "report.pdf"},
        {"http://site.test/get.php?id=5", "suggested.html", "get.php"},
    };
    for (auto const& row : rows)
        EXPECT_EQ(FileNameForDownload(row.address, row.pageGivenName), row.name)
            << "address: " << row.address << ", page's name: " << row.pageGivenName;
}

} // namespace
} // namespace QuorviBrowser
