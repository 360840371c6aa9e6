#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <gio/gio.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvi::test {

// nginx on 127.0.0.1, over TLS with http2 on (so a client that offers it
// talks HTTP/2), serving files from a folder of its own, for as long as this
// lives. Its certificate is its own, made for it: trust it for 127.0.0.1
// (TrustCertificateForHost) before fetching.
class Http2Server {
public:
    // Why one cannot run here (nginx or openssl missing), or "".
    static std::string Unavailable();

    Http2Server();
    ~Http2Server();
    Http2Server(Http2Server const&) = delete;
    Http2Server& operator=(Http2Server const&) = delete;

    // Serves `body` at /`name`.
    void Serve(std::string const& name, std::string const& body);
    std::string Url(std::string const& name) const;
    GTlsCertificate* Certificate() const { return _certificate.get(); }
    // The protocol of the last request nginx logged for /`name`, such as
    // "HTTP/2.0"; "" before there was one.
    std::string ProtocolOf(std::string const& name) const;

private:
    std::filesystem::path _folder;
    platform::foundation::GObjectPtr<GTlsCertificate> _certificate;
    std::uint16_t _port = 0;
    int _pid = -1;
};

} // namespace quorvi::test
