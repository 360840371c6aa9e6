#include "downloads/DownloadNaming.h"

#include <gtest/gtest.h>

namespace QuorviBrowser {
namespace {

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

TEST(FileNameFromAddress, LeavesNamesAFileSystemMayRefuseToTheDownloadsFolder)
{
    EXPECT_EQ(FileNameFromAddress("https://s.test/a%00b"), std::string("a\0b", 3));
    EXPECT_EQ(FileNameFromAddress("https://s.test/a%0Ab"), "a\nb");
}

} // namespace
} // namespace QuorviBrowser
