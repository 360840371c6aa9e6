#pragma once

#include <string>

typedef struct _GTlsCertificate GTlsCertificate;

namespace platform::ui {

// Lets every web view accept `certificate` for `host` although no
// certificate authority vouches for it (a server of one's own).
void TrustCertificateForHost(GTlsCertificate* certificate, std::string const& host);

} // namespace platform::ui
