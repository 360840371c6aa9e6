/*
 * Exercises the records store against real SQLite files, each in a temporary home of its own. The
 * store works on its own thread and hands answers to callbacks on the main loop, so the helpers
 * below ask a question, pump the loop until the answer is in, and return it as a plain value.
 * Restarts are played by letting one `Store` go out of scope and opening another on the same path.
 * Older schemas, damage and locks are made by going to the file directly, while no `Store` has it
 * open.
 */
#include "platform/records/RecordsStore.h"

#include "TemporaryHome.h"
#include "support/MainLoop.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace platform::records {
namespace {

namespace fs = std::filesystem;
using quorvi::test::PumpUntil;
using quorvi::test::TemporaryHome;

// The optional tells an answer with no visits from no answer yet. When none comes in time, the
// expectation fails and an empty list is returned, so the caller goes on with its own checks.
std::vector<Visit> VisitsIn(Store& store, std::string const& search = "")
{
    std::optional<std::vector<Visit>> visits;
    store.ListVisits(search, 100, [&](std::vector<Visit> found) { visits = std::move(found); });
    EXPECT_TRUE(PumpUntil([&] { return visits.has_value(); }));
    return visits.value_or(std::vector<Visit>{});
}

// Keeps the order of the suggestions, which is the ranking the tests compare.
std::vector<std::string> SuggestedAddresses(Store& store, std::string const& typed)
{
    std::optional<std::vector<PageSuggestion>> pages;
    store.Suggest(typed, [&](std::vector<PageSuggestion> found) { pages = std::move(found); });
    EXPECT_TRUE(PumpUntil([&] { return pages.has_value(); }));
    std::vector<std::string> addresses;
    for (PageSuggestion const& page : pages.value_or(std::vector<PageSuggestion>{}))
        addresses.push_back(page.address);
    return addresses;
}

std::vector<std::string> BookmarkedAddresses(Store& store, std::string const& search = "")
{
    std::optional<std::vector<Bookmark>> found;
    store.ListBookmarks(search, 100, [&](std::vector<Bookmark> listed) { found = std::move(listed); });
    EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
    std::vector<std::string> addresses;
    for (Bookmark const& bookmark : found.value_or(std::vector<Bookmark>{}))
        addresses.push_back(bookmark.address);
    return addresses;
}

// Gives the state after the toggle: true when the page has just become bookmarked, false when its
// bookmark was removed.
bool Toggled(Store& store, std::string const& address, std::string const& title)
{
    std::optional<bool> bookmarked;
    store.ToggleBookmark(address, title, [&](bool now) { bookmarked = now; });
    EXPECT_TRUE(PumpUntil([&] { return bookmarked.has_value(); }));
    return bookmarked.value_or(false);
}

// Uses a connection of its own, so call it only after the `Store` on this path is gone, and open
// the next one after it returns.
void Exec(fs::path const& path, char const* sql)
{
    sqlite3* database = nullptr;
    sqlite3_open(path.c_str(), &database);
    EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

std::string ReadAll(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opened read-only, so that asking cannot change the mode. WAL is noted in the database file
// itself and can be read after the store has closed it. A failed query gives an empty string,
// which fails the comparison with "wal".
std::string JournalMode(fs::path const& path)
{
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(database, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<char const*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return mode;
}

// Two optionals are nested: the outer one is set once the callback has run, the inner one is empty
// when the store has no answer for the request. Assigning an empty inner value still sets the
// outer, so the wait ends in that case too.
std::optional<bool> PermissionIn(Store& store, std::string const& site, std::vector<std::string> const& kinds)
{
    std::optional<std::optional<bool>> found;
    store.FindPermission(site, kinds, [&](std::optional<bool> allowed) { found = allowed; });
    EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
    return found.value_or(std::nullopt);
}

std::vector<SitePermission> PermissionsIn(Store& store)
{
    std::optional<std::vector<SitePermission>> found;
    store.ListPermissions([&](std::vector<SitePermission> all) { found = std::move(all); });
    EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
    return found.value_or(std::vector<SitePermission>{});
}

class RecordsStoreTest : public ::testing::Test {
protected:
    TemporaryHome home;
    // Initialized from `home`, which therefore has to be declared before it. No database exists at
    // this path until a test opens a store on it or writes the file itself.
    fs::path path = home.Path() / "records.sqlite";
};

TEST_F(RecordsStoreTest, VisitsLastAcrossARestartInAFileOnlyItsOwnerReads)
{
    {
        Store store(path.string());
        store.RecordVisit("https://a.test/", "Первая");
        store.RecordVisit("https://b.test/path", "Second");
        store.RecordVisit("https://a.test/", "Первая снова");
        // Three, not two: a page visited again adds a visit and does not replace the earlier one.
        ASSERT_EQ(VisitsIn(store).size(), 3u);
    }
    struct stat file = {};
    ASSERT_EQ(stat(path.c_str(), &file), 0);
    // The mask drops the file type bits and leaves the permissions: reading and writing for the
    // owner, nothing for the group or others.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(JournalMode(path), "wal");

    Store again(path.string());
    std::vector<Visit> visits = VisitsIn(again);
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[0].address, "https://a.test/");
    EXPECT_EQ(visits[0].title, "Первая снова");
    EXPECT_EQ(visits[1].address, "https://b.test/path");
    // Not strictly greater, since visits recorded right after each other can carry the same time.
    // The order of the list must hold even then.
    EXPECT_GE(visits[0].visitedAt, visits[1].visitedAt);
}

TEST_F(RecordsStoreTest, DeletingOneVisitKeepsTheOthersAndClearingForgetsAll)
{
    Store store(path.string());
    store.RecordVisit("https://a.test/", "A");
    store.RecordVisit("https://b.test/", "B");
    store.RecordVisit("https://a.test/", "A");
    std::vector<Visit> visits = VisitsIn(store);
    ASSERT_EQ(visits.size(), 3u);
    // The list is newest first (a, b, a), so index 1 is the only visit to b.test. With it gone the
    // page is no longer suggested, while a.test still has two visits and stays.
    store.DeleteVisit(visits[1].id);
    EXPECT_EQ(VisitsIn(store).size(), 2u);
    EXPECT_TRUE(SuggestedAddresses(store, "b.test").empty());
    EXPECT_EQ(SuggestedAddresses(store, "a.test"), std::vector<std::string>{"https://a.test/"});
    store.ClearHistory();
    EXPECT_TRUE(VisitsIn(store).empty());
    EXPECT_TRUE(SuggestedAddresses(store, "a").empty());
}

TEST_F(RecordsStoreTest, SuggestionsRankTheOftenAndRecentlyVisitedFirstAndMatchEitherLayout)
{
    Store store(path.string());
    store.RecordVisit("https://docs.test/library/os.html", "os — Python 3.11");
    store.RecordVisit("https://dict.test/", "Словарь");
    for (int i = 0; i < 3; ++i)
        store.RecordVisit("https://python.test/", "Welcome to Python");
    store.RecordVisit("https://other.test/", "Nothing");
    // Both pages match the word; python.test comes first with three visits against one.
    EXPECT_EQ(SuggestedAddresses(store, "python"),
              (std::vector<std::string>{"https://python.test/", "https://docs.test/library/os.html"}));
    // These are the keys of "python os" pressed in the Russian layout. Both words must match,
    // which leaves out python.test, where "os" does not occur.
    EXPECT_EQ(SuggestedAddresses(store, "знерщт щы"), std::vector<std::string>{"https://docs.test/library/os.html"});
    // The reverse case: "словарь" typed with the Latin layout on.
    EXPECT_EQ(SuggestedAddresses(store, "ckjdfhm"), std::vector<std::string>{"https://dict.test/"});
    // Case is ignored for Cyrillic too, which SQLite's built-in folding, limited to ASCII, would
    // not do by itself.
    EXPECT_EQ(SuggestedAddresses(store, "СЛОВ"), std::vector<std::string>{"https://dict.test/"});
    // Blanks hold no word to look for, and must suggest nothing rather than every page.
    EXPECT_TRUE(SuggestedAddresses(store, "   ").empty());
    for (int i = 0; i < 12; ++i)
        store.RecordVisit("https://many.test/" + std::to_string(i), "Many");
    // Twelve different pages match, and the list stops at eight.
    EXPECT_EQ(SuggestedAddresses(store, "many").size(), 8u);
}

TEST_F(RecordsStoreTest, BookmarksLastAcrossARestartComeFirstInSuggestionsAndOutliveTheHistory)
{
    {
        Store store(path.string());
        for (int i = 0; i < 3; ++i)
            store.RecordVisit("https://python.test/", "Welcome to Python");
        store.RecordVisit("https://docs.test/python", "Python docs");
        EXPECT_TRUE(Toggled(store, "https://docs.test/python", "Python docs"));
        // A page never visited is bookmarked all the same.
        EXPECT_TRUE(Toggled(store, "https://unvisited.test/", "Python elsewhere"));
    }
    Store store(path.string());
    // Newest first: the unvisited page was bookmarked last.
    EXPECT_EQ(BookmarkedAddresses(store),
              (std::vector<std::string>{"https://unvisited.test/", "https://docs.test/python"}));
    EXPECT_EQ(BookmarkedAddresses(store, "ELSEWHERE"), std::vector<std::string>{"https://unvisited.test/"});
    // The bookmarked first (each kind by its visits), then the history's.
    EXPECT_EQ(
        SuggestedAddresses(store, "python"),
        (std::vector<std::string>{"https://docs.test/python", "https://unvisited.test/", "https://python.test/"}));

    // Clearing the history keeps the bookmarks, now as never visited: the
    // newest first.
    store.ClearHistory();
    EXPECT_TRUE(VisitsIn(store).empty());
    // python.test, known only from its visits, is gone with the history despite having had the
    // most of them.
    EXPECT_EQ(SuggestedAddresses(store, "python"),
              (std::vector<std::string>{"https://unvisited.test/", "https://docs.test/python"}));

    // Toggled again, or deleted, a bookmark goes, and its unvisited page with it.
    EXPECT_FALSE(Toggled(store, "https://docs.test/python", ""));
    // Gives the bookmarked page its first visit and a new title. The bookmark must show that
    // title, and the page must now outlive its bookmark.
    store.RecordVisit("https://unvisited.test/", "Visited now");
    // Asked directly and not through `BookmarkedAddresses`, since the title and the id are needed
    // here.
    std::optional<std::vector<Bookmark>> left;
    store.ListBookmarks("", 10, [&](std::vector<Bookmark> listed) { left = std::move(listed); });
    ASSERT_TRUE(PumpUntil([&] { return left.has_value(); }));
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ(left->at(0).title, "Visited now");
    store.DeleteBookmark(left->at(0).id);
    EXPECT_TRUE(BookmarkedAddresses(store).empty());
    // Nothing is left for this word: the docs page went with its bookmark, and the other page's
    // title no longer holds it.
    EXPECT_EQ(SuggestedAddresses(store, "python"), std::vector<std::string>{});
    EXPECT_EQ(SuggestedAddresses(store, "visited"), std::vector<std::string>{"https://unvisited.test/"});
}

TEST_F(RecordsStoreTest, TheHistoryOfTheSchemaBeforeBookmarksAndDownloadsIsKeptAndGainsThem)
{
    {
        Store store(path.string());
        store.RecordVisit("https://a.test/", "A");
        ASSERT_EQ(VisitsIn(store).size(), 1u);
    }
    // The database as the build before bookmarks and downloads left it.
    Exec(path, "DROP TABLE bookmarks; DROP TABLE downloads; DROP TABLE permissions; DROP TABLE session_tabs;"
               " DROP TABLE closed_tabs; PRAGMA user_version = 1");
    // Opening has to notice the older version and add the dropped tables. The toggle and the
    // download below work only if it did, and the visit shows that the existing table was kept.
    Store store(path.string());
    ASSERT_EQ(VisitsIn(store).size(), 1u);
    EXPECT_TRUE(Toggled(store, "https://a.test/", "A"));
    EXPECT_EQ(BookmarkedAddresses(store), std::vector<std::string>{"https://a.test/"});
    store.RecordDownload("https://a.test/a.zip", "/tmp/a.zip", true);
    std::optional<std::vector<PastDownload>> listed;
    store.ListDownloads(10, [&](std::vector<PastDownload> found) { listed = std::move(found); });
    ASSERT_TRUE(PumpUntil([&] { return listed.has_value(); }));
    EXPECT_EQ(listed->size(), 1u);
}

TEST_F(RecordsStoreTest, PastDownloadsLastAcrossARestartNewestFirstUntilCleared)
{
    {
        // Nothing waits for these two writes. The test relies on the store carrying out what it
        // was asked before its destructor ends, as the next store must find both.
        Store store(path.string());
        store.RecordDownload("https://a.test/one.zip", "/home/person/Downloads/one.zip", true);
        store.RecordDownload("https://b.test/two.iso", "/home/person/Downloads/two.iso", false);
    }
    Store store(path.string());
    std::optional<std::vector<PastDownload>> listed;
    store.ListDownloads(10, [&](std::vector<PastDownload> found) { listed = std::move(found); });
    ASSERT_TRUE(PumpUntil([&] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ(listed->at(0).address, "https://b.test/two.iso");
    EXPECT_FALSE(listed->at(0).succeeded);
    EXPECT_EQ(listed->at(1).file, "/home/person/Downloads/one.zip");
    EXPECT_TRUE(listed->at(1).succeeded);

    std::optional<std::optional<PastDownload>> found;
    // Looked up by the id that the list gave. As in `PermissionIn`, the outer optional says that
    // an answer came, the inner one that the download exists.
    store.FindDownload(listed->at(1).id, [&](std::optional<PastDownload> one) { found = std::move(one); });
    ASSERT_TRUE(PumpUntil([&] { return found.has_value(); }));
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ(found->value().address, "https://a.test/one.zip");

    // Clearing the history leaves them; clearing them leaves nothing.
    auto count = [&] {
        // Only the number is kept, and it is asked for afresh on each call, once after each kind
        // of clearing.
        std::optional<std::size_t> left;
        store.ListDownloads(10, [&](std::vector<PastDownload> found) { left = found.size(); });
        EXPECT_TRUE(PumpUntil([&] { return left.has_value(); }));
        return left.value_or(0);
    };
    store.ClearHistory();
    EXPECT_EQ(count(), 2u);
    store.ClearDownloads();
    EXPECT_EQ(count(), 0u);
}

TEST_F(RecordsStoreTest, ANewerQuestionSupersedesAnOlderOnesAnswer)
{
    Store store(path.string());
    store.RecordVisit("https://a.test/", "A");
    int olderAnswers = 0;
    std::optional<std::vector<PageSuggestion>> newer;
    // Both questions are asked without a turn of the loop between them, so the older one cannot
    // have been answered before the newer replaces it.
    store.Suggest("a", [&](std::vector<PageSuggestion>) { ++olderAnswers; });
    store.Suggest("a.test", [&](std::vector<PageSuggestion> found) { newer = std::move(found); });
    ASSERT_TRUE(PumpUntil([&] { return newer.has_value(); }));
    bool done = false;
    // Asked after both questions. Once it is answered, a late answer to the older one would have
    // arrived as well, so the zero below is not just a matter of checking too soon.
    store.WhenDone([&] { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(olderAnswers, 0);
    EXPECT_EQ(newer->size(), 1u);
}

// While the main thread is between turns of its loop (a test's own code, the
// program before and after its loop runs), the store's thread could take
// the loop for itself and answer there, beside the toolkit's thread.
TEST_F(RecordsStoreTest, AnswersComeOnTheMainThreadAlsoBetweenTurnsOfItsLoop)
{
    Store store(path.string());
    GThread* answeredOn = nullptr;
    store.WhenDone([&] { answeredOn = g_thread_self(); });
    // Work asked after it, done on the store's thread once that answer was handed over.
    store.Finish();
    // The loop has not turned since the question, so the callback must still be waiting. Had the
    // store's thread called it directly, the pointer would be set by now.
    EXPECT_EQ(answeredOn, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return answeredOn != nullptr; }));
    // The callback ran inside the pump above, on the thread that runs this test.
    EXPECT_EQ(answeredOn, g_thread_self());
}

TEST_F(RecordsStoreTest, ADamagedDatabaseIsMovedAsideWithOneLineAndAFreshOneServes)
{
    std::string garbage(8192, 'x');
    // The stream is a temporary, closed and flushed at the end of the statement, so the garbage is
    // on disk before the store opens the file.
    std::ofstream(path, std::ios::binary) << garbage;
    ::testing::internal::CaptureStderr();
    {
        Store store(path.string());
        store.RecordVisit("https://a.test/", "A");
        EXPECT_EQ(VisitsIn(store).size(), 1u);
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    // The damaged file is kept byte for byte under the new name, not repaired or cut short.
    EXPECT_EQ(ReadAll(path.string() + ".unreadable"), garbage);
    EXPECT_NE(said.find(path.string() + ".unreadable"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The replacement is an ordinary database at the original path: the visit recorded in it is
    // there after a restart.
    Store again(path.string());
    EXPECT_EQ(VisitsIn(again).size(), 1u);
}

TEST_F(RecordsStoreTest, ADatabaseAnotherProcessHoldsLockedIsMovedAsideAndAFreshOneServes)
{
    {
        Store store(path.string());
        store.RecordVisit("https://before.test/", "Before");
        ASSERT_EQ(VisitsIn(store).size(), 1u);
    }
    // Two pipes, one for each direction: over `locked` the child tells whether it holds the lock,
    // over `release` the parent tells it to stop. Without the first, the store might open the file
    // before it is locked.
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another process: holds the database's write lock until told.
        sqlite3* database = nullptr;
        // Without the create flag, a wrong path fails here instead of quietly making and locking a
        // new database.
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr);
        int answer =
            sqlite3_exec(database, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
        char byte = answer == SQLITE_OK ? 'y' : 'n';
        (void)!write(locked[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        // Ends the child at once, without exit handlers or destructors. Running them would remove
        // the temporary home that the parent still uses.
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has reported, so the store below meets a lock that is already held.
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    ::testing::internal::CaptureStderr();
    {
        Store store(path.string());
        store.RecordVisit("https://after.test/", "After");
        std::vector<Visit> visits = VisitsIn(store);
        ASSERT_EQ(visits.size(), 1u);
        // Only the new visit is listed. The one recorded before stays in the file that was moved
        // aside.
        EXPECT_EQ(visits[0].address, "https://after.test/");
    }
    // The child is released only after this, so the lock was held for the whole life of the store
    // above.
    std::string said = ::testing::internal::GetCapturedStderr();
    (void)!write(release[1], "x", 1);
    int status = 0;
    // Collects the child after its release, so that it does not remain as a zombie process.
    waitpid(holder, &status, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        close(fd);
    EXPECT_TRUE(fs::exists(path.string() + ".unreadable"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// An answer is per site (its scheme, host and port) and kind; a request for
// several kinds is answered only when each was, refused when any was.
TEST_F(RecordsStoreTest, PermissionsLastAcrossARestartPerSiteAndKindUntilWithdrawn)
{
    // The port is part of the site: below, the same host without it has no answer.
    std::string const site = "https://a.test:8443";
    {
        Store store(path.string());
        EXPECT_EQ(PermissionIn(store, site, {"camera"}), std::nullopt);
        store.RememberPermission(site, {"camera", "microphone"}, true);
        store.RememberPermission(site, {"location"}, false);
        store.RememberPermission("http://b.test", {"camera"}, false);
        store.RememberPermission(site, {"location"}, true); // the later answer counts
        store.RecordVisit("https://a.test/", "A");
        // Four answers from five remembered kinds: camera, microphone and location for the first
        // site and camera for the second. The second answer for location replaced the first.
        ASSERT_EQ(PermissionsIn(store).size(), 4u);
    }
    Store again(path.string());
    struct Row {
        std::string site;
        std::vector<std::string> kinds;
        std::optional<bool> allowed;
    };
    // A request for camera and screen has no answer because screen was never decided. The same
    // holds for camera and microphone on b.test: a refused camera alone does not settle it.
    Row const rows[] = {
        {site, {"camera"}, true},
        {site, {"camera", "microphone"}, true},
        {site, {"location"}, true},
        {site, {"screen"}, std::nullopt},
        {site, {"camera", "screen"}, std::nullopt},
        {"https://a.test", {"camera"}, std::nullopt},
        {"http://b.test", {"camera"}, false},
        {"http://b.test", {"camera", "microphone"}, std::nullopt},
    };
    for (Row const& row : rows)
        EXPECT_EQ(PermissionIn(again, row.site, row.kinds), row.allowed) << row.site << " " << row.kinds.size();
    std::vector<SitePermission> listed = PermissionsIn(again);
    ASSERT_EQ(listed.size(), 4u);
    // Listed by site and then by kind: "http:" sorts before "https:", and camera comes first among
    // the kinds of the other site.
    EXPECT_EQ(listed[0].site, "http://b.test");
    EXPECT_EQ(listed[1].kind, "camera");
    EXPECT_GT(listed[1].decidedAt, 0);

    bool withdrawn = false;
    again.ForgetPermission(site, "camera", [&] { withdrawn = true; });
    ASSERT_TRUE(PumpUntil([&] { return withdrawn; }));
    EXPECT_EQ(PermissionIn(again, site, {"camera"}), std::nullopt);
    // Camera and microphone were remembered in one call but are kept apart, so withdrawing one
    // leaves the other.
    EXPECT_EQ(PermissionIn(again, site, {"microphone"}), true);
    EXPECT_EQ(VisitsIn(again).size(), 1u);
}

// A database of the schema before permissions keeps its history and gains them.
TEST_F(RecordsStoreTest, AHistoryOfTheSchemaBeforeGainsPermissionsAndKeepsItsVisits)
{
    {
        Store store(path.string());
        store.RecordVisit("https://a.test/", "A");
        ASSERT_EQ(VisitsIn(store).size(), 1u);
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database,
                           "DROP TABLE permissions; DROP TABLE session_tabs; DROP TABLE closed_tabs;"
                           " PRAGMA user_version = 3",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the file, so that this connection cannot get in the way of the
    // schema change.
    sqlite3_close(database);

    Store again(path.string());
    again.RememberPermission("https://a.test", {"notifications"}, true);
    EXPECT_EQ(PermissionIn(again, "https://a.test", {"notifications"}), true);
    EXPECT_EQ(VisitsIn(again).size(), 1u);
}

} // namespace
} // namespace platform::records

namespace platform::records {
namespace {

// Waits like the helpers above. A session without tabs is a proper answer, and is also what a
// timeout returns after its failed expectation.
SessionTabs LastSessionIn(Store& store)
{
    std::optional<SessionTabs> found;
    store.ReadLastSession([&](SessionTabs session) { found = std::move(session); });
    EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
    return found.value_or(SessionTabs{});
}

// Taking removes the tab from the store, so each call gives the next older one, and an empty
// result once none is left.
std::optional<ClosedTab> ClosedTabIn(Store& store)
{
    std::optional<std::optional<ClosedTab>> found;
    store.TakeClosedTab([&](std::optional<ClosedTab> closed) { found = std::move(closed); });
    EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
    return found.value_or(std::nullopt);
}

KeptTab Kept(std::string const& name)
{
    // A history as the engine serializes it holds any byte, NUL too.
    return {"https://" + name + ".test/", "Вкладка " + name, std::string("\0\x01\xff", 3) + name, 1.25};
}

std::vector<std::string> Addresses(SessionTabs const& session)
{
    std::vector<std::string> addresses;
    for (KeptTab const& tab : session.tabs)
        addresses.push_back(tab.address);
    return addresses;
}

TEST_F(RecordsStoreTest, EachRunKeepsItsTabsForTheNextWhichBringsBackOnlyTheRunBefore)
{
    {
        Store store(path.string());
        // Two runs are begun on one store, so "old" belongs to the run before the current one. The
        // current run's own tabs must not be given as the last session.
        store.BeginSessionRun();
        store.WriteSessionTabs({{Kept("old")}, 0});
        store.BeginSessionRun();
        store.WriteSessionTabs({{Kept("a"), Kept("b")}, 0});
        // Written again as the tabs change: the latest tabs stand alone.
        store.WriteSessionTabs({{Kept("a"), Kept("b"), Kept("c")}, 1});
        EXPECT_EQ(Addresses(LastSessionIn(store)), std::vector<std::string>{"https://old.test/"});
    }
    Store again(path.string());
    again.BeginSessionRun();
    SessionTabs last = LastSessionIn(again);
    ASSERT_EQ(Addresses(last), (std::vector<std::string>{"https://a.test/", "https://b.test/", "https://c.test/"}));
    // The selected index comes from the second write, like the third tab; the first write had 0.
    EXPECT_EQ(last.selected, 1);
    KeptTab const expected = Kept("b");
    EXPECT_EQ(last.tabs[1].title, expected.title);
    // A whole `std::string` comparison, so bytes lost after the NUL would show.
    EXPECT_EQ(last.tabs[1].state, expected.state);
    EXPECT_DOUBLE_EQ(last.tabs[1].zoom, expected.zoom);

    // A run that writes nothing leaves the last session as it was; clearing
    // the history forgets it.
    again.BeginSessionRun();
    // The run begun on reopening wrote no tabs. It is passed over, and the three tabs of the run
    // before it are still the last session.
    EXPECT_EQ(LastSessionIn(again).tabs.size(), 3u);
    bool cleared = false;
    again.ClearHistory([&] { cleared = true; });
    ASSERT_TRUE(PumpUntil([&] { return cleared; }));
    EXPECT_TRUE(LastSessionIn(again).tabs.empty());
}

TEST_F(RecordsStoreTest, ClosedTabsComeBackNewestFirstTheLast25OfTheRunOnly)
{
    Store store(path.string());
    store.BeginSessionRun();
    // Closes five tabs more than are kept. With 25 kept, tabs 0 to 29 are closed and 0 to 4 have
    // to drop out.
    for (int closed = 0; closed < closedTabsKept + 5; ++closed)
        store.KeepClosedTab({Kept(std::to_string(closed)), closed});
    // Takes exactly as many as are kept, from 29 down to 5 in that example. The position was set
    // to the tab's number, so it shows that each tab comes back with its own.
    for (int expected = closedTabsKept + 4; expected >= 5; --expected) {
        std::optional<ClosedTab> taken = ClosedTabIn(store);
        ASSERT_TRUE(taken) << expected;
        EXPECT_EQ(taken->tab.address, Kept(std::to_string(expected)).address);
        EXPECT_EQ(taken->position, expected);
    }
    // One more take finds nothing: the five oldest were dropped, not just placed last.
    EXPECT_FALSE(ClosedTabIn(store));

    // Those of a run before are not this run's.
    store.KeepClosedTab({Kept("before"), 0});
    store.BeginSessionRun();
    EXPECT_FALSE(ClosedTabIn(store));
}

} // namespace
} // namespace platform::records
