#include "platform/records/HistoryMatching.h"
#include "platform/ownpages/HistoryPage.h"
#include "platform/web/VisitRecording.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::records {
namespace {

struct MatchCase {
    char const* typed;
    char const* title;
    char const* address;
    bool found;
};

TEST(HistoryMatchingTest, TypedWordsAreFoundAnywhereInTitleOrAddressInEitherLayoutWhateverTheCase)
{
    MatchCase const cases[] = {
        {"python", "os — Python 3.11", "https://docs.test/os.html", true},
        {"PYTH", "os — Python 3.11", "https://docs.test/os.html", true},
        {"ytho", "os — Python 3.11", "https://docs.test/os.html", true},
        {"os python", "os — Python 3.11", "https://docs.test/os.html", true},
        {"python ruby", "os — Python 3.11", "https://docs.test/os.html", false},
        {"docs.test", "os — Python 3.11", "https://docs.test/os.html", true},
        {"знерщт", "os — Python 3.11", "https://docs.test/os.html", true},
        {"ЗНЕРЩТ", "os — Python 3.11", "https://docs.test/os.html", true},
        {"ckjdfhm", "словарь", "https://dict.test/", true},
        {"CKJDFHM", "Словарь", "https://dict.test/", true},
        {"словарь", "Словарь", "https://dict.test/", true},
        {"СЛОВАРЬ", "словарь", "https://dict.test/", true},
        {"ёлка", "ЁЛКА", "https://tree.test/", true},
        {"`kr", "ёлка", "https://tree.test/", true},
        {"вщсы", "Documentation", "https://docs.test/", true},
        // A word does not span the title and the address.
        {"11https", "os — Python 3.11", "https://docs.test/os.html", false},
        {"словарь", "Dictionary", "https://dict.test/", false},
        {"", "Anything", "https://a.test/", false},
        {"  ", "Anything", "https://a.test/", false},
    };
    for (MatchCase const& row : cases)
        EXPECT_EQ(Matches(MatchingText(row.title, row.address), TypedWordsVariants(row.typed)), row.found)
            << row.typed << " in " << row.title << " " << row.address;
}

TEST(HistoryMatchingTest, TheOtherLayoutMapsEachKeyBothWays)
{
    struct {
        char const* typed;
        char const* other;
    } const cases[] = {
        {"знерщт", "python"}, {"python", "знерщт"}, {"ckjdfhm", "словарь"}, {"словарь", "ckjdfhm"},
        {"3.11", "3ю11"},     {"a-b 1", "ф-и 1"},   {"ёж", "`;"},           {"é", "é"},
    };
    for (auto const& row : cases)
        EXPECT_EQ(OtherKeyboardLayout(row.typed), row.other) << row.typed;
}

TEST(HistoryMatchingTest, TextThatIsNotUtf8IsFoldedAsFarAsItIs)
{
    EXPECT_EQ(FoldForMatching("AB\xff"
                              "CD"),
              "ab");
}

TEST(HistoryMatchingTest, ALongerWordOrOneMoreFindsOnlyWhatTheTextBeforeFinds)
{
    struct {
        char const* narrower;
        char const* wider;
        bool findsOnlyWhatItFinds;
    } const cases[] = {
        {"pyth", "pyt", true},
        {"Pyth", "pYT", true},
        {"os pyth", "pyth", true},
        {"python os", "pyth", true},
        {"yth", "pyth", false},
        {"pyt", "pyth", false},
        {"pyth", "os pyth", false},
        // Both layouts of each: "знерщт" is "python".
        {"знерщт", "pyth", true},
        {"python", "знер", true},
        {"знерщт", "pyths", false},
        // A word of the text before is in one word, not across two.
        {"ab cd", "abc", false},
        {"abc d", "ab", true},
    };
    for (auto const& row : cases)
        EXPECT_EQ(FindsOnlyWhatFinds(TypedWordsVariants(row.narrower), TypedWordsVariants(row.wider)),
                  row.findsOnlyWhatItFinds)
            << row.narrower << " after " << row.wider;
}

} // namespace
} // namespace platform::records

namespace platform::web {
namespace {

TEST(VisitRecordingTest, OnlyLoadedPagesOfTheWebAreRememberedAndWithoutUserInfo)
{
    struct {
        CompletedNavigation navigation;
        char const* remembered; // null: never
    } const cases[] = {
        {{"https://a.test/page", true, false, false}, "https://a.test/page"},
        {{"HTTP://A.test:80", true, false, false}, "http://a.test/"},
        {{"https://name:secret@a.test/", true, false, false}, "https://a.test/"},
        {{"https://a.test/%D1%81%D0%BB%D0%BE%D0%B2%D0%BE", true, false, false}, "https://a.test/слово"},
        {{"file:///home/page.html", true, false, false}, "file:///home/page.html"},
        {{"https://a.test/failed", false, false, false}, nullptr},
        {{"https://a.test/answer", true, true, false}, nullptr},
        {{"https://a.test/ended", true, false, true}, nullptr},
        {{"data:text/html,<p>hi", true, false, false}, nullptr},
        {{"blob:https://a.test/1234", true, false, false}, nullptr},
        {{"about:blank", true, false, false}, nullptr},
        {{"quorvi-page://browser/", true, false, false}, nullptr},
        {{"quorvi-page://history/", true, false, false}, nullptr},
        {{"", true, false, false}, nullptr},
        {{"not an address", true, false, false}, nullptr},
    };
    for (auto const& row : cases) {
        std::optional<std::string> address = RememberedAddress(row.navigation);
        if (row.remembered)
            EXPECT_EQ(address.value_or("(nothing)"), row.remembered) << row.navigation.uri;
        else
            EXPECT_FALSE(address) << row.navigation.uri << " → " << *address;
    }
}

} // namespace
} // namespace platform::web

namespace platform::ownpages {
namespace {

TEST(HistoryPageTest, ItsAddressesSayWhatTheyAskFor)
{
    using Act = HistoryRequest::Act;
    struct {
        char const* uri;
        std::optional<Act> act; // none: no page of the history's
        char const* search;
        long long visit;
        char const* key;
    } const cases[] = {
        {"quorvi-page://history/", Act::List, "", 0, ""},
        {"quorvi-page://history/?q=%D1%81%D0%BB%D0%BE%D0%B2+os", Act::List, "слов os", 0, ""},
        {"quorvi-page://history/delete?visit=42&q=a&key=k1", Act::DeleteVisit, "a", 42, "k1"},
        {"quorvi-page://history/delete?visit=x", Act::DeleteVisit, "", 0, ""},
        {"quorvi-page://history/clear?key=k2", Act::ClearAll, "", 0, "k2"},
        {"quorvi-page://history/other", std::nullopt, "", 0, ""},
        {"quorvi-page://browser/", std::nullopt, "", 0, ""},
        {"https://history/", std::nullopt, "", 0, ""},
    };
    for (auto const& row : cases) {
        std::optional<HistoryRequest> read = ReadHistoryRequest(row.uri);
        ASSERT_EQ(read.has_value(), row.act.has_value()) << row.uri;
        if (!read)
            continue;
        EXPECT_EQ(read->act, *row.act) << row.uri;
        EXPECT_EQ(read->search, row.search) << row.uri;
        EXPECT_EQ(read->visit, row.visit) << row.uri;
        EXPECT_EQ(read->key, row.key) << row.uri;
    }
}

TEST(HistoryPageTest, VisitsShowByDayEscapedWithoutScriptAndTheirDeleteLinksCarryTheKey)
{
    // 2027-01-02 10:00 and 09:30 UTC, 2027-01-01 23:59 UTC.
    std::vector<records::Visit> const visits = {
        {3, "https://a.test/?x=1&y=2", "<script>alert(1)</script>", 1798884000LL * 1000000},
        {2, "https://b.test/", "", 1798882200LL * 1000000},
        {1, "https://c.test/", "Словарь", 1798847940LL * 1000000},
    };
    std::string html = HistoryPageHtml(visits, "\"><b>", "KEY", 0);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(html.find("href=\"https://a.test/?x=1&amp;y=2\""), std::string::npos);
    // A page without a title is named by its address.
    EXPECT_NE(html.find(">https://b.test/</a>"), std::string::npos);
    std::size_t today = html.find("<h2>02.01.2027</h2>");
    std::size_t yesterday = html.find("<h2>01.01.2027</h2>");
    ASSERT_NE(today, std::string::npos);
    ASSERT_NE(yesterday, std::string::npos);
    EXPECT_LT(today, html.find("10:00"));
    EXPECT_LT(html.find("09:30"), yesterday);
    EXPECT_LT(yesterday, html.find("23:59"));
    EXPECT_NE(html.find("quorvi-page://history/delete?visit=3&amp;q=%22%3E%3Cb%3E&amp;key=KEY"), std::string::npos);
    EXPECT_NE(html.find("quorvi-page://history/clear?key=KEY\">Очистить историю"), std::string::npos);

    EXPECT_NE(HistoryPageHtml({}, "", "KEY", 0).find("История пуста."), std::string::npos);
    EXPECT_NE(HistoryPageHtml({}, "zzz", "KEY", 0).find("Ничего не найдено."), std::string::npos);
}

} // namespace
} // namespace platform::ownpages
