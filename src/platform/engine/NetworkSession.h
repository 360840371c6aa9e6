#pragma once

typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace platform::engine {

// The browsing session every web view and every download shares. Nothing a
// page stores in it outlives the process.
WebKitNetworkSession* SharedNetworkSession();

} // namespace platform::engine
