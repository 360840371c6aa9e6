#pragma once

// The permissions a person answered, per site and kind, on an open records
// database. Each runs on the store's own thread (RecordsStore.h).

#include <optional>
#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// One remembered answer: `site` is an origin ("https://example.org:8443"),
// `kind` a word such as "camera" (web/SitePermissionKinds.h names them).
struct SitePermission {
    std::string site;
    std::string kind;
    bool allowed = false;
    long long decidedAt = 0;
};

// The answer for all of `kinds` together: allowed when each was allowed,
// refused when any was refused, nothing while one of them is unanswered.
std::optional<bool> FindPermission(sqlite3* database, std::string const& site, std::vector<std::string> const& kinds);
void SetPermission(sqlite3* database, SitePermission const& permission);
// Every remembered answer, by site, then kind.
std::vector<SitePermission> ListPermissions(sqlite3* database);
void DeletePermission(sqlite3* database, std::string const& site, std::string const& kind);

} // namespace platform::records
