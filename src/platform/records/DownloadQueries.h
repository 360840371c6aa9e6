#pragma once

// The past downloads' reads and writes on an open records database, all
// with bound parameters. Each runs on the store's own thread (RecordsStore.h).

#include <optional>
#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// A download that ended: its address, the file it wrote (a path), when it
// ended (microseconds since 1970) and whether all of it arrived.
struct PastDownload {
    long long id = 0;
    std::string address;
    std::string file;
    long long endedAt = 0;
    bool succeeded = false;
};

void InsertDownload(sqlite3* database, PastDownload const& download);
// The newest first.
std::vector<PastDownload> ListDownloads(sqlite3* database, int count);
std::optional<PastDownload> FindDownload(sqlite3* database, long long id);
void DeleteAllDownloads(sqlite3* database);

} // namespace platform::records
