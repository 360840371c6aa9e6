#include "platform/records/RecordsDatabase.h"

#include "platform/engine/SiteDataStores.h"
#include "platform/records/RecordsSchema.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace platform::records {
namespace {

// How long an open waits for another process's lock before the database
// counts as unusable.
constexpr int busyTimeoutMilliseconds = 1500;

bool MeansUnusable(int answer)
{
    switch (answer & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    default:
        return false;
    }
}

// The file made for its owner alone before SQLite opens it (SQLite would
// make it as the umask lets it); its log and shared memory take its mode.
std::string MakeOwnersOnly(std::string const& path)
{
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::strerror(errno);
    int narrowed = fchmod(fd, 0600);
    int why = errno;
    close(fd);
    return narrowed == 0 ? "" : std::strerror(why);
}

// SQLite's answer on opening the file as the records' database, and its
// words for it; `opened` holds the connection when the answer is SQLITE_OK.
int TryOpen(std::string const& path, sqlite3*& opened, std::string& words)
{
    opened = nullptr;
    if (!path.empty()) {
        if (std::string why = MakeOwnersOnly(path); !why.empty()) {
            words = why;
            return SQLITE_CANTOPEN;
        }
    }
    sqlite3* database = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    int answer = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &database, flags, nullptr);
    if (database) {
        sqlite3_extended_result_codes(database, 1);
        sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    }
    if (answer == SQLITE_OK)
        answer = sqlite3_exec(database, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (answer == SQLITE_OK)
        answer =
            sqlite3_exec(database, "PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -32000",
                         nullptr, nullptr, nullptr);
    if (answer == SQLITE_OK)
        answer = MigrateForward(database);
    words = database ? sqlite3_errmsg(database) : sqlite3_errstr(answer);
    if (answer == SQLITE_CANTOPEN && database && words == "not an error")
        words = "its schema is of a later version";
    if (answer != SQLITE_OK) {
        sqlite3_close(database);
        return answer;
    }
    opened = database;
    return SQLITE_OK;
}

sqlite3* InMemory()
{
    sqlite3* database = nullptr;
    std::string words;
    TryOpen("", database, words);
    return database;
}

} // namespace

sqlite3* OpenRecordsDatabase(std::string const& path)
{
    if (path.empty())
        return InMemory();
    sqlite3* database = nullptr;
    std::string words;
    int answer = TryOpen(path, database, words);
    if (answer == SQLITE_OK)
        return database;
    if (MeansUnusable(answer)) {
        std::string notMoved;
        std::string aside = engine::MoveStoreAside(path, notMoved);
        if (!aside.empty()) {
            std::cerr << "quorvi-browser: " << path << " cannot be used (" << words << "); it was moved to " << aside
                      << ", and the browser remembers afresh" << std::endl;
            std::string freshWords;
            if (TryOpen(path, database, freshWords) == SQLITE_OK)
                return database;
            words = freshWords;
        } else {
            words += "; it could not be moved aside: " + notMoved;
        }
    }
    std::cerr << "quorvi-browser: " << path << " cannot be used (" << words
              << "); this run's history is kept in memory only" << std::endl;
    return InMemory();
}

} // namespace platform::records
