#pragma once

// The stores of site data that the web engine keeps as SQLite databases in
// the data and cache folders, and what becomes of one that SQLite cannot
// read: the engine would keep that kind of data for the run only, and lose
// it from then on without a word.

#include <string>
#include <vector>

namespace platform::engine {

// Where the engine keeps one kind of store, below one of the folders: a
// relative path in which a part "*" stands for any name (a site's folder,
// a database's).
struct StoreLocation {
    char const* kind;
    char const* pattern;
};

// The engine's SQLite stores below the site-data folder, and below the
// cache folder (its HTTP cache and cache storage are not SQLite).
std::vector<StoreLocation> const& DataFolderStores();
std::vector<StoreLocation> const& CacheFolderStores();

// The files below `folder` whose path matches `pattern`. Only real folders
// are entered and only regular files given, never through a link.
std::vector<std::string> FindStores(std::string const& folder, std::string const& pattern);

// The name a store that cannot be read is moved to, on the `attempt`th try
// (from 1): "<path>.unreadable", then "<path>.unreadable-2" and so on.
std::string AsideName(std::string const& path, int attempt);

// Moves the database at `path`, then its journal and write-ahead log, to
// the first aside name that is free; gives that name, or "" and why not.
std::string MoveStoreAside(std::string const& path, std::string& why);

struct SetAsideStore {
    std::string path;
    // Where it went; "" when it could not be moved, and `notMoved` says why.
    std::string aside;
    // SQLite's words for what it found.
    std::string reason;
    std::string notMoved;
};

// Moves each store below the two folders that SQLite cannot read as a
// database aside, under a name that says so, with its journal and its
// write-ahead log, so that the engine makes a fresh one. A store that can
// be read, or that cannot be opened for now (locked, not permitted), stays
// as it is. Reads no more of a store than its schema. Gives each store it
// found unreadable, by its path with no link in it.
std::vector<SetAsideStore> SetAsideUnreadableStores(std::string const& dataFolder, std::string const& cacheFolder);

} // namespace platform::engine
