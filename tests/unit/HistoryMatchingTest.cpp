#include "platform/records/HistoryMatching.h"
#include "platform/web/VisitRecording.h"

#include <gtest/gtest.h>

#include <string>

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
