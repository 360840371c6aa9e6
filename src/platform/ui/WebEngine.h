#pragma once

#include <string>

typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace platform::ui {

// Lets every web view accept `certificate` for `host` although no
// certificate authority vouches for it (a server of one's own).
void TrustCertificateForHost(GTlsCertificate* certificate, std::string const& host);

namespace detail {

// The browsing session every web view and every download shares. Nothing a
// page stores in it outlives the process.
WebKitNetworkSession* SharedNetworkSession();

} // namespace detail
} // namespace platform::ui
