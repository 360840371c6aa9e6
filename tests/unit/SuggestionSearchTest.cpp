#include "platform/records/SuggestionSearch.h"
#include "platform/records/BookmarkQueries.h"
#include "platform/records/HistoryQueries.h"
#include "platform/records/RecordsDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::records {
namespace {

namespace fs = std::filesystem;

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// A history of 600 places, "page N" at https://siteM.test/N (M = N mod
// 50), the later N visited the later; two of them bookmarked. Two
// connections to it: one asks as the store does, key after key, the other
// answers each question afresh.
class SuggestionSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorvi-suggestions-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        typing.reset(OpenRecordsDatabase((folder / "records.sqlite").string()));
        for (int n = 0; n < 600; ++n)
            InsertVisit(typing.get(), Address(n), "page " + std::to_string(n), 1'000'000LL * n);
        for (int n : {3, 7})
            ToggleBookmark(typing.get(), Address(n), "page " + std::to_string(n), 1);
        fresh.reset(OpenRecordsDatabase((folder / "records.sqlite").string()));
    }
    void TearDown() override
    {
        typing.reset();
        fresh.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    static std::string Address(int n) { return "https://site" + std::to_string(n % 50) + ".test/" + std::to_string(n); }

    static std::vector<std::string> Addresses(std::vector<PageSuggestion> const& pages)
    {
        std::vector<std::string> addresses;
        for (PageSuggestion const& page : pages)
            addresses.push_back(page.address);
        return addresses;
    }

    std::vector<std::string> Afresh(std::string const& typed) const
    {
        return Addresses(SuggestionSearch(fresh.get()).Find(typed));
    }

    fs::path folder;
    Database typing{nullptr, &sqlite3_close};
    Database fresh{nullptr, &sqlite3_close};
};

TEST_F(SuggestionSearchTest, TheBookmarksAndTheBestPlacesAnswerWithoutAWalkOfEveryPlace)
{
    SuggestionSearch search(typing.get());
    EXPECT_EQ(Addresses(search.Find("page")),
              (std::vector<std::string>{Address(7), Address(3), Address(599), Address(598), Address(597), Address(596),
                                        Address(595), Address(594)}));
    EXPECT_LT(search.PlacesRead(), 20);
    // One that finds nothing compares every place once.
    EXPECT_TRUE(search.Find("nowhere").empty());
    EXPECT_GE(search.PlacesRead(), 600);
}

TEST_F(SuggestionSearchTest, TypingOnIntoAFewPagesFiltersThemAsAFreshQuestionFindsThem)
{
    struct Key {
        char const* typed;
        bool walksThePlaces;
    };
    std::vector<std::vector<Key>> const typings = {
        // Many pages, then three, then one: a longer word filters the three.
        {{"site12", true}, {"site12.test/1", true}, {"site12.test/11", false}, {"site12.test/112", false}},
        // A word added, and the same in the other layout.
        {{"page 123", true}, {"зфпу 123", false}, {"зфпу 123 ышеу23", false}, {"page 123 site23.test", false}},
        // Nothing found: nothing more either.
        {{"zz", true}, {"zzz", false}, {"zzz page", false}},
        // A letter taken away, or another word, asks the places again.
        {{"page 123", true}, {"page 12", true}, {"page 599", true}, {"page 59", true}},
    };
    for (auto const& keys : typings) {
        SuggestionSearch search(typing.get());
        for (Key const& key : keys) {
            SCOPED_TRACE(key.typed);
            EXPECT_EQ(Addresses(search.Find(key.typed)), Afresh(key.typed));
            EXPECT_EQ(search.PlacesRead() > 0, key.walksThePlaces);
        }
    }
}

TEST_F(SuggestionSearchTest, AVisitOrBookmarkRecordedSinceCountsForTheNextKey)
{
    SuggestionSearch search(typing.get());
    EXPECT_EQ(Addresses(search.Find("page 123")), std::vector<std::string>{Address(123)});
    InsertVisit(typing.get(), "https://new.test/", "page 1234", 1'000'000'000LL);
    EXPECT_EQ(Addresses(search.Find("page 1234")), std::vector<std::string>{"https://new.test/"});
    EXPECT_EQ(Addresses(search.Find("page 123")), (std::vector<std::string>{"https://new.test/", Address(123)}));
    // A bookmark made since comes first.
    ToggleBookmark(typing.get(), Address(123), "page 123", 2);
    EXPECT_EQ(Addresses(search.Find("page 123")), (std::vector<std::string>{Address(123), "https://new.test/"}));
}

} // namespace
} // namespace platform::records
