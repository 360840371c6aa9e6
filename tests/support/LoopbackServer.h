#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _GTlsCertificate GTlsCertificate;

namespace quorvi::test {

// An HTTP server on 127.0.0.1 inside the test process, answering from the
// main loop: run the loop (PumpUntil) while a client talks to it. Paths it
// was not told about answer 404.
class LoopbackServer {
public:
    struct Response {
        unsigned status = 200;
        // Besides Content-Length, which always announces the whole body.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Sent in pieces of this many bytes, each on its own turn of the main
        // loop (0: all at once).
        std::size_t chunkSize = 0;
        // A pause before each piece after the first.
        std::chrono::milliseconds chunkInterval{0};
        // The last piece waits until this gives true (asked every 20 ms), so
        // that a test can keep a transfer going until something has happened.
        std::function<bool()> lastPieceWaitsFor;
        // The connection is closed once this many bytes of the body (as
        // framed on the wire) are out.
        std::optional<std::size_t> cutAfter;
        // ...and reset rather than closed.
        bool reset = false;
        // Sent as chunks (each piece one chunk) rather than with a length.
        bool chunked = false;
        // ...and half-way through, a chunk whose size is not a number.
        bool malformedChunk = false;
        // Instead of the status's usual phrase.
        std::optional<std::string> reasonPhrase;
        // Any other method is answered 405.
        std::optional<std::string> method;
        // A request without this cookie ("name=value") is answered 403.
        std::optional<std::string> requiredCookie;
        // A request without this user name and password (HTTP Basic) is
        // answered 401, asking for them in the realm named here.
        struct Credentials {
            std::string user;
            std::string password;
            std::string realm;
        };
        std::optional<Credentials> requiredCredentials;
    };

    enum class Security {
        Plain,
        // https with a self-signed certificate for 127.0.0.1, which a client
        // that verifies certificates must refuse.
        SelfSignedTls,
    };

    explicit LoopbackServer(Security security = Security::Plain);
    ~LoopbackServer();
    LoopbackServer(LoopbackServer const&) = delete;
    LoopbackServer& operator=(LoopbackServer const&) = delete;

    // "http://127.0.0.1:PORT" (https for SelfSignedTls) followed by `path`.
    std::string Url(std::string_view path) const;
    uint16_t Port() const;
    // The server's certificate (SelfSignedTls), for a client told to trust
    // it; null for a plain server.
    GTlsCertificate* Certificate() const;

    void Serve(std::string path, Response response);
    void Serve(std::string path, std::string body, std::string contentType = "application/octet-stream");
    // A status with a short text body, e.g. 404 or 500.
    void ServeStatus(std::string path, unsigned status);
    void ServeRedirect(std::string path, std::string location, unsigned status = 302);

    // How many requests reached `path` so far; of them, how many with `method`.
    int RequestCount(std::string_view path) const;
    int RequestCount(std::string_view path, std::string_view method) const;

    // An address on 127.0.0.1 whose port is taken but not listening for as
    // long as this server lives: connecting there is refused.
    std::string RefusingUrl(std::string_view path);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace quorvi::test
