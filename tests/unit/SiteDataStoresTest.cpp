/*
 * Checks that site databases which SQLite cannot read are renamed out of the engine's way, and
 * that everything else stays where it was. The first test crosses the kinds of store with the
 * states a file may be in; the later ones cover a linked data folder, a move that fails, and files
 * that must not be touched. Cases write real databases or raw bytes, remember the bytes, call
 * SetAsideUnreadableStores and compare the files and the returned list. Bytes are compared rather
 * than opened, since opening a database can itself change its files.
 */
#include "platform/engine/SiteDataStores.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace platform::engine {
namespace {

namespace fs = std::filesystem;

// The data and cache folders of one case, removed afterwards.
class ScratchFolders {
public:
    ScratchFolders()
    {
        std::string pattern = (fs::temp_directory_path() / "quorvi-site-stores-XXXXXX").string();
        // The root stays empty when this fails, and Made tells the tests so. Elsewhere is not
        // created here; the cases that link to it do so.
        if (mkdtemp(pattern.data())) {
            _root = pattern;
            fs::create_directories(Data());
            fs::create_directories(Cache());
        }
    }
    ~ScratchFolders()
    {
        std::error_code ignored;
        // Removal needs write and search permission on the root, so the owner gets them back
        // first.
        fs::permissions(_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(_root, ignored);
    }
    bool Made() const { return !_root.empty(); }
    fs::path Data() const { return _root / "data"; }
    fs::path Cache() const { return _root / "cache"; }
    // Outside both folders handed to the function, for the targets of links.
    fs::path Elsewhere() const { return _root / "elsewhere"; }

private:
    fs::path _root;
};

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// SQLite can hand out a connection even when opening fails, and that one has to be closed as well.
// So the result is not checked here; a failure shows at the first statement.
Database Open(fs::path const& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
{
    sqlite3* database = nullptr;
    sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
    return Database(database, &sqlite3_close);
}

// Runs all statements in the text, separated by semicolons, and stops at the first that fails.
bool Execute(sqlite3* database, char const* statement)
{
    return sqlite3_exec(database, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A database with one record, as the engine would have left it.
void MakeStore(fs::path const& path)
{
    fs::create_directories(path.parent_path());
    Database database = Open(path);
    ASSERT_TRUE(Execute(database.get(), "CREATE TABLE records (value TEXT); INSERT INTO records VALUES ('kept')"));
}

// The record, or "" when it cannot be read.
std::string RecordIn(fs::path const& path)
{
    // Read-only, so that a missing store is not created by looking for its record.
    Database database = Open(path, SQLITE_OPEN_READONLY);
    std::string value;
    sqlite3_exec(
        database.get(), "SELECT value FROM records",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            // Any other value would make SQLite abandon the query.
            return 0;
        },
        &value, nullptr);
    return value;
}

// Creates the parents and replaces whatever the file held.
void WriteBytes(fs::path const& path, std::string const& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadBytes(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// SQLite's header, then what SQLite cannot make sense of.
std::string Garbage()
{
    // The length takes in the zero byte that ends the literal: 15 characters and the zero make up
    // the 16 bytes that SQLite looks for at the start of a file.
    std::string bytes("SQLite format 3", 16);
    // Fills up to 4096 bytes with 0, 131, 11 and so on. The sequence is the same on each call, so
    // tests can compare a file with a new Garbage().
    for (int at = 0; bytes.size() < 4096; ++at)
        bytes += char(at * 131 % 251);
    return bytes;
}

TEST(SetAsideUnreadableStores, MovesAsideOnlyWhatSQLiteCannotReadOfEachKindOfStore)
{
    // Where the engine keeps each kind, as found in its folders.
    struct Kind {
        char const* what;
        // Picks which of the two folders the path below is relative to.
        bool inCache;
        char const* path;
    };
    Kind const kinds[] = {
        {"cookies", false, "cookies.sqlite"},
        {"service worker registrations", false, "serviceworkers/ServiceWorkerRegistrations-8.sqlite3"},
        {"local storage", false, "storage/Ab3-x_/Ab3-x_/LocalStorage/localstorage.sqlite3"},
        {"IndexedDB", false, "storage/Ab3-x_/Ab3-x_/IndexedDB/7BDC25D1694EF984/IndexedDB.sqlite3"},
        {"HSTS", true, "HSTS/hsts-storage.sqlite"},
    };
    bool const root = geteuid() == 0;
    // While a case runs: a connection the case holds open, as a running
    // engine would.
    Database held(nullptr, &sqlite3_close);
    // One condition of a store's file, tried with each kind above.
    struct State {
        char const* what;
        bool applies; // root passes every permission check
        std::function<void(fs::path const& store, ScratchFolders const&)> arrange;
        // Where the store is to be afterwards ("" where it was).
        char const* movedTo;
        // Rows that leave this out do not have their record read.
        bool holdsRecord = false;
    };
    State const states[] = {
        {"readable", true, [](fs::path const& store, ScratchFolders const&) { MakeStore(store); }, "", true},
        {"garbage after the header, with a journal and a log", true,
         [](fs::path const& store, ScratchFolders const&) {
             WriteBytes(store, Garbage());
             // Short texts that can be recognised after the move; they are no real log or journal.
             WriteBytes(store.string() + "-wal", "log");
             WriteBytes(store.string() + "-shm", "index");
             WriteBytes(store.string() + "-journal", "journal");
         },
         ".unreadable"},
        {"no database at all", true,
         [](fs::path const& store, ScratchFolders const&) { WriteBytes(store, std::string(2000, 'x')); },
         ".unreadable"},
        {"an earlier unreadable one already set aside", true,
         [](fs::path const& store, ScratchFolders const&) {
             WriteBytes(store, Garbage());
             // The first name is taken, so the next free one ends in -2, and the earlier file is
             // not overwritten.
             WriteBytes(store.string() + ".unreadable", "earlier");
         },
         ".unreadable-2"},
        // SQLite reads it as an empty database; the engine makes its tables in it.
        {"empty", true, [](fs::path const& store, ScratchFolders const&) { WriteBytes(store, ""); }, ""},
        {"held open, its latest pages still in the write-ahead log", true,
         [&held](fs::path const& store, ScratchFolders const&) {
             fs::create_directories(store.parent_path());
             held = Open(store);
             // With automatic checkpoints off, the table and its record stay in the -wal file
             // while the connection is open. A check that looked at the main file alone would miss
             // them.
             ASSERT_TRUE(Execute(held.get(), "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                             "CREATE TABLE records (value TEXT); INSERT INTO records VALUES ('kept')"));
         },
         "", true},
        {"a link to an unreadable file", true,
         [](fs::path const& store, ScratchFolders const& folders) {
             // The file behind the link is garbage, yet the link is expected to stay: a store that
             // is itself a link is not moved.
             WriteBytes(folders.Elsewhere() / "store", Garbage());
             fs::create_directories(store.parent_path());
             fs::create_symlink(folders.Elsewhere() / "store", store);
         },
         ""},
        {"not to be opened by its owner", !root,
         [](fs::path const& store, ScratchFolders const&) {
             WriteBytes(store, Garbage());
             // Failing to open a file for lack of permission says nothing about its content, so it
             // must not count as unreadable.
             fs::permissions(store, fs::perms::none);
         },
         ""},
    };
    for (Kind const& kind : kinds) {
        for (State const& state : states) {
            if (!state.applies)
                continue;
            SCOPED_TRACE(std::string(kind.what) + ", " + state.what);
            // New folders for every pair, so that no case finds the files of another.
            ScratchFolders folders;
            ASSERT_TRUE(folders.Made());
            fs::path const store = (kind.inCache ? folders.Cache() : folders.Data()) / kind.path;
            // A fatal failure inside the lambda would end just the lambda; this macro carries it
            // on to the test.
            ASSERT_NO_FATAL_FAILURE(state.arrange(store, folders));
            std::string const before = ReadBytes(store);

            std::vector<SetAsideStore> found = SetAsideUnreadableStores(folders.Data(), folders.Cache());
            // Before a held database's last connection writes its log back.
            bool const storeUnchanged = ReadBytes(store) == before;
            // Does nothing in the cases that hold no connection. Where one is held, it has to be
            // closed before its folders are removed and before the next case starts.
            held.reset();
            if (*state.movedTo) {
                std::string const aside = store.string() + state.movedTo;
                ASSERT_EQ(found.size(), 1u);
                // The function reports paths with links resolved, and the temporary folder may lie
                // behind one. The weak form also accepts the store's path, where no file is left
                // after the move.
                EXPECT_EQ(found[0].path, fs::weakly_canonical(store).string());
                EXPECT_EQ(found[0].aside, fs::weakly_canonical(aside).string());
                EXPECT_FALSE(found[0].reason.empty());
                // symlink_status does not follow links, so even a dangling link left in the
                // store's place would be noticed.
                EXPECT_FALSE(fs::exists(fs::symlink_status(store)));
                EXPECT_TRUE(ReadBytes(aside) == before);
                // Left behind, an old log or journal could be applied to the new database that the
                // engine creates under the same name.
                for (char const* companion : {"-wal", "-shm", "-journal"}) {
                    EXPECT_FALSE(fs::exists(store.string() + companion)) << companion;
                }
                // Of the cases that are moved, one has companions; there they must have gone along
                // under the new name.
                if (fs::exists(aside + "-wal")) {
                    EXPECT_EQ(ReadBytes(aside + "-wal"), "log");
                    EXPECT_EQ(ReadBytes(aside + "-journal"), "journal");
                }
            } else {
                EXPECT_TRUE(found.empty()) << found[0].path;
                EXPECT_TRUE(fs::exists(fs::symlink_status(store)));
                EXPECT_TRUE(storeUnchanged);
                // Catches a move that was made but not reported.
                EXPECT_FALSE(fs::exists(store.string() + ".unreadable"));
            }
            if (state.holdsRecord) {
                // In the held case the close above has written the log back, so the record is now
                // found in the file itself.
                EXPECT_EQ(RecordIn(store), "kept");
            }
        }
    }
}

// The data folder itself may be a link (see SiteDataFolder.h).
TEST(SetAsideUnreadableStores, LooksIntoAFolderThatIsALink)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.Made());
    WriteBytes(folders.Elsewhere() / "cookies.sqlite", Garbage());
    // Works on an empty folder, which Data still is here, and frees the name for the link.
    fs::remove(folders.Data());
    fs::create_directory_symlink(folders.Elsewhere(), folders.Data());

    std::vector<SetAsideStore> found = SetAsideUnreadableStores(folders.Data(), folders.Cache());
    ASSERT_EQ(found.size(), 1u);
    // The reported path names the real folder, not the link that led there.
    EXPECT_EQ(found[0].aside, (fs::canonical(folders.Elsewhere()) / "cookies.sqlite.unreadable").string());
    EXPECT_TRUE(fs::is_regular_file(folders.Elsewhere() / "cookies.sqlite.unreadable"));
}

TEST(SetAsideUnreadableStores, SaysWhyAStoreCouldNotBeMovedAside)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.Made());
    fs::path const store = folders.Cache() / "HSTS" / "hsts-storage.sqlite";
    WriteBytes(store, Garbage());
    // Takes the names of attempts 1 to 100. If the function tried more than that, it would find a
    // free name and this test would fail.
    for (int attempt = 1; attempt <= 100; ++attempt)
        WriteBytes(AsideName(store, attempt), "earlier");

    std::vector<SetAsideStore> found = SetAsideUnreadableStores(folders.Data(), folders.Cache());
    ASSERT_EQ(found.size(), 1u);
    // The store is still reported: no new name, and the reason in notMoved instead.
    EXPECT_EQ(found[0].aside, "");
    EXPECT_FALSE(found[0].notMoved.empty());
    // A failed move leaves the store in place with its bytes unchanged.
    EXPECT_EQ(ReadBytes(store), Garbage());
}

TEST(SetAsideUnreadableStores, NeverEntersALinkedFolderNorLooksBeyondTheEnginesStores)
{
    ScratchFolders folders;
    ASSERT_TRUE(folders.Made());
    // A site's folder that is a link, and databases the engine does not keep.
    WriteBytes(folders.Elsewhere() / "Ab3-x_" / "LocalStorage" / "localstorage.sqlite3", Garbage());
    fs::create_directories(folders.Data() / "storage" / "Ab3-x_");
    // The link stands at the second level below storage, where a site's own folder would be. The
    // garbage behind it would be moved if the search followed the link.
    fs::create_directory_symlink(folders.Elsewhere() / "Ab3-x_", folders.Data() / "storage" / "Ab3-x_" / "Ab3-x_");
    // The second of these has the file name of a real store but lies in another folder, so a match
    // by name alone would be caught.
    for (fs::path const& other : {folders.Data() / "other.sqlite",
                                  folders.Cache() / "WebKitCache" / "Version 17" / "Records" / "cookies.sqlite"})
        WriteBytes(other, Garbage());

    EXPECT_TRUE(SetAsideUnreadableStores(folders.Data(), folders.Cache()).empty());
    // The list could be empty although something was moved; the bytes show that the file behind
    // the link was left alone.
    EXPECT_EQ(ReadBytes(folders.Elsewhere() / "Ab3-x_" / "LocalStorage" / "localstorage.sqlite3"), Garbage());
}

} // namespace
} // namespace platform::engine
