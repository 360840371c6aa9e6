#pragma once

typedef struct sqlite3 sqlite3;

namespace platform::records {

// The version of the records' schema this build writes (PRAGMA
// user_version). A database of an earlier version is brought forward, one
// step at a time, in one transaction.
int LatestSchemaVersion();

// Brings the open database's schema to the latest version: SQLite's answer
// (SQLITE_OK, or why it could not: SQLITE_BUSY for a database another
// process holds, SQLITE_NOTADB for a file that is none). A database of a
// later version than this build knows gives SQLITE_CANTOPEN.
int MigrateForward(sqlite3* database);

} // namespace platform::records
