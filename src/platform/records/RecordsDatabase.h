#pragma once

#include <string>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// Opens the records' database at `path` ("" for one in memory), created
// for its owner alone (0600), with a write-ahead log and the latest schema.
// A file that SQLite cannot read as a database, or that another process
// holds locked beyond a short wait, is moved aside (`<path>.unreadable`),
// saying so in one line on stderr, and a fresh one is made in its place.
// When no file can be used at all, the run's records are kept in memory,
// and stderr says that too. Never gives null. For the store's own thread:
// it may wait on the disk and on locks.
sqlite3* OpenRecordsDatabase(std::string const& path);

} // namespace platform::records
