#pragma once

typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace platform::engine {

// The browsing session every web view and every download shares. What pages
// keep lasts between runs, each part in a folder named by the application
// id: cookies, local storage and IndexedDB in the user's data folder, the
// HTTP cache and HSTS in the user's cache folder. Where either cannot be
// used, the session keeps everything in memory for this run, and says why
// on stderr. A store there that SQLite cannot read is moved aside first
// (SiteDataStores.h), saying so on stderr.
WebKitNetworkSession* SharedNetworkSession();

} // namespace platform::engine
