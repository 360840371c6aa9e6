#include "platform/engine/SiteDataStores.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <gio/gio.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdlib>

#include <algorithm>
#include <memory>

namespace platform::engine {
namespace {

using foundation::GObjectPtr;

// What SQLite adds beside a database: moved with it, or a fresh database
// would take them up.
constexpr char const* companions[] = {"-journal", "-wal", "-shm"};

// Whether `path` is of `type` itself, not through a link.
bool IsA(std::string const& path, mode_t type)
{
    struct stat found = {};
    return lstat(path.c_str(), &found) == 0 && (found.st_mode & S_IFMT) == type;
}

std::vector<std::string> PartsOf(std::string const& pattern)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= pattern.size();) {
        std::size_t end = std::min(pattern.find('/', at), pattern.size());
        if (end > at)
            parts.push_back(pattern.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

void Find(std::string const& at, std::vector<std::string> const& parts, std::size_t next,
          std::vector<std::string>& found)
{
    if (next == parts.size()) {
        if (IsA(at, S_IFREG))
            found.push_back(at);
        return;
    }
    if (!IsA(at, S_IFDIR))
        return;
    std::string const& part = parts[next];
    if (part.find('*') == std::string::npos) {
        Find(at + "/" + part, parts, next + 1, found);
        return;
    }
    std::unique_ptr<GDir, decltype(&g_dir_close)> folder(g_dir_open(at.c_str(), 0, nullptr), &g_dir_close);
    if (!folder)
        return;
    while (char const* name = g_dir_read_name(folder.get()))
        if (g_pattern_match_simple(part.c_str(), name))
            Find(at + "/" + name, parts, next + 1, found);
}

bool IsUnreadable(int answer)
{
    answer &= 0xff;
    return answer == SQLITE_NOTADB || answer == SQLITE_CORRUPT;
}

// SQLite's answer on opening the database `name` (a path, or a file: URI)
// and reading its schema, and its words for it.
int ReadSchema(std::string const& name, int openFlags, std::string& words)
{
    sqlite3* database = nullptr;
    int answer = sqlite3_open_v2(name.c_str(), &database, openFlags | SQLITE_OPEN_NOFOLLOW, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owned(database, &sqlite3_close);
    if (database)
        sqlite3_extended_result_codes(database, 1);
    // A store that another process holds locked (the engine of the run
    // before, still ending) is in use: SQLITE_BUSY at once.
    if (answer == SQLITE_OK)
        answer = sqlite3_exec(database, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    words = database ? sqlite3_errmsg(database) : sqlite3_errstr(answer);
    return answer;
}

// SQLite's words when it cannot read the database at `path` as one (not a
// database, or its first pages are damaged); "" when it can, or when it
// cannot open the file at all for now, which says nothing of the store.
std::string WhyUnreadable(std::string const& path)
{
    std::string words;
    // First the file alone, as it is on the disk: without the locks and the
    // write-ahead log, a third of the time, and enough for a readable one.
    foundation::GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri || !IsUnreadable(
                    ReadSchema(std::string(uri.get()) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, words)))
        return "";
    // Then as the engine reads it, log and all. A journal left by a
    // transaction that never ended is rolled back first, as the engine's
    // own opening would.
    int answer = ReadSchema(path, SQLITE_OPEN_READONLY, words);
    if (answer == SQLITE_READONLY_ROLLBACK || answer == SQLITE_READONLY_RECOVERY)
        answer = ReadSchema(path, SQLITE_OPEN_READWRITE, words);
    return IsUnreadable(answer) ? words : "";
}

bool Move(std::string const& from, std::string const& to, foundation::GErrorOut& error)
{
    auto source = GObjectPtr<GFile>::Adopt(g_file_new_for_path(from.c_str()));
    auto destination = GObjectPtr<GFile>::Adopt(g_file_new_for_path(to.c_str()));
    return g_file_move(source.get(), destination.get(), G_FILE_COPY_NOFOLLOW_SYMLINKS, nullptr, nullptr, nullptr,
                       error.get());
}

} // namespace

std::string MoveStoreAside(std::string const& path, std::string& why)
{
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::string aside = AsideName(path, attempt);
        foundation::GErrorOut error;
        if (!Move(path, aside, error)) {
            if (g_error_matches(error.error(), G_IO_ERROR, G_IO_ERROR_EXISTS))
                continue;
            why = error.Message();
            return "";
        }
        for (char const* companion : companions) {
            foundation::GErrorOut ignored; // most often there is none
            Move(path + companion, aside + companion, ignored);
        }
        return aside;
    }
    why = "every name for it is taken";
    return "";
}

namespace {

void SetAside(std::string const& folder, std::vector<StoreLocation> const& locations, std::vector<SetAsideStore>& found)
{
    // The folder itself may be a link (its own check let it be), which
    // SQLite, told to follow none, would not open a store through.
    std::unique_ptr<char, decltype(&free)> real(realpath(folder.c_str(), nullptr), &free);
    if (!real)
        return;
    for (StoreLocation const& location : locations) {
        for (std::string const& store : FindStores(real.get(), location.pattern)) {
            SetAsideStore unreadable{store, "", WhyUnreadable(store), ""};
            if (unreadable.reason.empty())
                continue;
            unreadable.aside = MoveStoreAside(store, unreadable.notMoved);
            found.push_back(std::move(unreadable));
        }
    }
}

} // namespace

std::vector<StoreLocation> const& DataFolderStores()
{
    static std::vector<StoreLocation> const stores = {
        {"cookies", "cookies.sqlite"},
        {"service worker registrations", "serviceworkers/ServiceWorkerRegistrations-*.sqlite3"},
        {"local storage", "storage/*/*/LocalStorage/localstorage.sqlite3"},
        {"IndexedDB", "storage/*/*/IndexedDB/*/IndexedDB.sqlite3"},
    };
    return stores;
}

std::vector<StoreLocation> const& CacheFolderStores()
{
    static std::vector<StoreLocation> const stores = {
        {"HSTS", "HSTS/hsts-storage.sqlite"},
    };
    return stores;
}

std::vector<std::string> FindStores(std::string const& folder, std::string const& pattern)
{
    std::vector<std::string> found;
    Find(folder, PartsOf(pattern), 0, found);
    return found;
}

std::string AsideName(std::string const& path, int attempt)
{
    std::string aside = path + ".unreadable";
    return attempt <= 1 ? aside : aside + "-" + std::to_string(attempt);
}

std::vector<SetAsideStore> SetAsideUnreadableStores(std::string const& dataFolder, std::string const& cacheFolder)
{
    std::vector<SetAsideStore> moved;
    SetAside(dataFolder, DataFolderStores(), moved);
    SetAside(cacheFolder, CacheFolderStores(), moved);
    return moved;
}

} // namespace platform::engine
