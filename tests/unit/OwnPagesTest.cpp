/*
 * Checks the readers and the HTML writers of the bookmarks and downloads pages on plain strings.
 * The first test hands addresses to the readers and compares the fields they return; the second
 * gives the writers texts full of markup and searches the finished HTML. The two sides meet in the
 * action links: the writers must put out the same form of address that the readers take apart,
 * with the act in the path and the id, search and key in the query.
 */
#include "platform/ownpages/BookmarksPage.h"
#include "platform/ownpages/DownloadsPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::ownpages {
namespace {

TEST(OwnPagesTest, TheBookmarksAndDownloadsPagesReadOnlyTheirOwnAddresses)
{
    using Bookmarks = BookmarksRequest::Act;
    // Without the key or the search, the page opened after the deletion could not be the list the
    // user was looking at, so the fields are compared one by one.
    std::optional<BookmarksRequest> read = ReadBookmarksRequest("quorvi-page://bookmarks/delete?bookmark=7&q=os&key=k");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->act, Bookmarks::Delete);
    EXPECT_EQ(read->bookmark, 7);
    EXPECT_EQ(read->search, "os");
    EXPECT_EQ(read->key, "k");
    // The query arrives percent-encoded: %D1%81 and %D0%BB are the UTF-8 bytes of the two Cyrillic
    // letters expected.
    EXPECT_EQ(ReadBookmarksRequest("quorvi-page://bookmarks/?q=%D1%81%D0%BB")->search, "сл");
    EXPECT_FALSE(ReadBookmarksRequest("quorvi-page://bookmarks/other"));
    EXPECT_FALSE(ReadBookmarksRequest("quorvi-page://history/"));

    using Downloads = DownloadsRequest::Act;
    struct Case {
        char const* uri;
        // No value means that the address must be refused, and then the id in the row is not
        // compared.
        std::optional<Downloads> act;
        // An id that is not a number reads as 0 while the act is still recognised, as in
        // open?download=x.
        long long download;
    } const cases[] = {
        {"quorvi-page://downloads/", Downloads::List, 0},
        {"quorvi-page://downloads/open?download=3&key=k", Downloads::OpenFile, 3},
        {"quorvi-page://downloads/folder?download=4&key=k", Downloads::OpenFolder, 4},
        {"quorvi-page://downloads/clear?key=k", Downloads::ClearAll, 0},
        {"quorvi-page://downloads/open?download=x", Downloads::OpenFile, 0},
        {"quorvi-page://downloads/delete", std::nullopt, 0},
        {"https://downloads/", std::nullopt, 0},
    };
    for (auto const& row : cases) {
        std::optional<DownloadsRequest> asked = ReadDownloadsRequest(row.uri);
        // Fatal on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(asked.has_value(), row.act.has_value()) << row.uri;
        if (!asked)
            continue;
        EXPECT_EQ(asked->act, *row.act) << row.uri;
        EXPECT_EQ(asked->download, row.download) << row.uri;
    }
}

TEST(OwnPagesTest, TheBookmarksAndDownloadsPagesEscapeEveryTextAndHaveNoScript)
{
    // Written out raw, the search text would close a quoted attribute and open a tag.
    std::string bookmarks = BookmarksPageHtml(
        {{5, "https://a.test/?x=1&y=\"2\"", "<script>alert(1)</script>", 0}, {6, "https://b.test/", "", 0}}, "\"><b>",
        "KEY");
    std::string downloads = DownloadsPageHtml(
        {{8, "https://a.test/<i>.zip", "/home/p/Downloads/<img src=x>.zip", 1798884000LL * 1000000, true},
         {9, "https://b.test/c.iso", "/home/p/Downloads/c.iso", 0, false}},
        "Файл «<b>» не найден", "KEY", 0);
    // The whole page is searched, so the pages' own markup may not use these tags either.
    for (std::string const& html : {bookmarks, downloads}) {
        EXPECT_EQ(html.find("<script"), std::string::npos) << html;
        EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<i>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<img"), std::string::npos) << html;
        EXPECT_NE(html.find("default-src 'none'"), std::string::npos) << html;
    }
    EXPECT_NE(bookmarks.find("href=\"https://a.test/?x=1&amp;y=&quot;2&quot;\""), std::string::npos) << bookmarks;
    EXPECT_NE(bookmarks.find(">https://b.test/</a>"), std::string::npos) << "an untitled page named by its address";
    // The search is encoded twice: percent-encoded as a query value, and then the address as a
    // whole escaped for the attribute, which turns & into &amp;.
    EXPECT_NE(bookmarks.find("quorvi-page://bookmarks/delete?bookmark=5&amp;q=%22%3E%3Cb%3E&amp;key=KEY"),
              std::string::npos)
        << bookmarks;
    // An empty list has two texts: one for no bookmarks, one for a search without results.
    EXPECT_NE(BookmarksPageHtml({}, "", "KEY").find("Закладок нет."), std::string::npos);
    EXPECT_NE(BookmarksPageHtml({}, "zzz", "KEY").find("Ничего не найдено."), std::string::npos);

    EXPECT_NE(downloads.find("&lt;img src=x&gt;.zip"), std::string::npos) << downloads;
    // 1798884000 seconds, passed in as microseconds, is 10:00 on 2 January 2027 in UTC.
    EXPECT_NE(downloads.find("02.01.2027 10:00"), std::string::npos) << downloads;
    EXPECT_NE(downloads.find("quorvi-page://downloads/open?download=8&amp;key=KEY"), std::string::npos);
    EXPECT_EQ(downloads.find("open?download=9"), std::string::npos) << "a failed download has no file to open";
    EXPECT_NE(downloads.find("quorvi-page://downloads/folder?download=9&amp;key=KEY"), std::string::npos);
    EXPECT_NE(DownloadsPageHtml({}, "", "KEY").find("Загрузок нет."), std::string::npos);
}

} // namespace
} // namespace platform::ownpages
