#include "support/LoopbackServer.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <libsoup/soup.h>

#include <sys/socket.h>

#include <stdexcept>

namespace quorvi::test {
namespace {

using platform::foundation::FromUserData;
using platform::foundation::GErrorOut;
using platform::foundation::GObjectPtr;
using platform::foundation::ToUserData;

// Self-signed, for CN=127.0.0.1 and localhost; no client trusts it.
constexpr char SelfSignedPem[] = R"(-----BEGIN CERTIFICATE-----
MIIBmjCCAUGgAwIBAgIUG9ydbUab++F5D+Qq8N1h2U4ZxDgwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMjE3MDYwOFoYDzIxMjYxMTI4
MTcwNjA4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQJSVOCuBlrBMFHtOJezQAWQ2z6mM+8V767jsHXDgdZcJHUgquNQEj+
RF2/+4sNwFvIiTt33AK8uRYuSMbhJDMeo28wbTAdBgNVHQ4EFgQUsREwB++Kn+v/
PJY4Yo+b3XQ8Xt4wHwYDVR0jBBgwFoAUsREwB++Kn+v/PJY4Yo+b3XQ8Xt4wDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDRwAwRAIgIvAsv8LOSXMzLOLYfSpmNg3vZrcedVQyXaiDHqeGZLICIA8+
6iPLE1dRusUKrYmDuMkhOJHj2dncTe3ZgrMMd6OH
-----END CERTIFICATE-----
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgJ6z8UKPn8Yqa4gnE
zdGGCast+n1rwS00vmWAXRv1ZPOhRANCAAQJSVOCuBlrBMFHtOJezQAWQ2z6mM+8
V767jsHXDgdZcJHUgquNQEj+RF2/+4sNwFvIiTt33AK8uRYuSMbhJDMe
-----END PRIVATE KEY-----
)";

// `body` in chunks of `size` bytes (all in one when 0), with the last chunk.
std::string Chunked(std::string_view body, std::size_t size, bool malformed)
{
    std::string framed;
    for (std::size_t at = 0; at < body.size();) {
        if (malformed && at >= body.size() / 2)
            return framed + "zz\r\n" + std::string(body.substr(at));
        std::size_t length = size == 0 ? body.size() : std::min(size, body.size() - at);
        char hex[32];
        g_snprintf(hex, sizeof hex, "%zx\r\n", length);
        framed += hex;
        framed.append(body.substr(at, length));
        framed += "\r\n";
        at += length;
    }
    return framed + "0\r\n\r\n";
}

bool Authorized(SoupMessageHeaders* request, LoopbackServer::Response::Credentials const& credentials)
{
    std::string const pair = credentials.user + ":" + credentials.password;
    platform::foundation::GCharPtr encoded(g_base64_encode(reinterpret_cast<guchar const*>(pair.data()), pair.size()));
    char const* given = soup_message_headers_get_one(request, "Authorization");
    return given && given == "Basic " + std::string(encoded.get());
}

char const* Phrase(unsigned status)
{
    char const* phrase = soup_status_get_phrase(status);
    return phrase ? phrase : "Unknown";
}

// A response written by hand on a connection taken from the server, for
// what a well-behaved server would never do: dribble, or stop half-way.
struct RawReply {
    GObjectPtr<GIOStream> connection;
    GObjectPtr<GCancellable> cancellable;
    std::string head;
    std::string body;
    std::size_t end = 0; // where the body stops being sent
    std::size_t sent = 0;
    std::size_t chunkSize = 0;
    std::chrono::milliseconds interval{0};
    std::function<bool()> lastPieceWaitsFor;
    bool reset = false;

    static void Begin(std::shared_ptr<RawReply> reply)
    {
        std::string const& head = reply->head;
        Write(std::move(reply), head.data(), head.size());
    }

    static void Write(std::shared_ptr<RawReply> reply, char const* data, std::size_t size)
    {
        GOutputStream* output = g_io_stream_get_output_stream(reply->connection.get());
        GCancellable* cancellable = reply->cancellable.get();
        g_output_stream_write_all_async(output, data, size, G_PRIORITY_DEFAULT, cancellable, &RawReply::OnWritten,
                                        ToUserData(std::move(reply)));
    }

    static void OnWritten(GObject* output, GAsyncResult* result, gpointer data)
    {
        auto reply = FromUserData<RawReply>(data);
        GErrorOut error;
        if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(output), result, nullptr, error.get()))
            return; // the client went away, or the server is shutting down
        if (reply->sent >= reply->end)
            return Close(std::move(reply));
        if (auto pause = guint(reply->interval.count()); reply->sent > 0 && pause > 0) {
            g_timeout_add_full(G_PRIORITY_DEFAULT, pause, &RawReply::OnPauseOver, ToUserData(std::move(reply)),
                               nullptr);
            return;
        }
        SendPiece(std::move(reply));
    }

    static gboolean OnPauseOver(gpointer data)
    {
        auto reply = FromUserData<RawReply>(data);
        if (!g_cancellable_is_cancelled(reply->cancellable.get()))
            SendPiece(std::move(reply));
        return G_SOURCE_REMOVE;
    }

    static void SendPiece(std::shared_ptr<RawReply> reply)
    {
        std::size_t size = reply->end - reply->sent;
        if (reply->chunkSize > 0 && size > reply->chunkSize)
            size = reply->chunkSize;
        if (reply->sent + size >= reply->end && reply->lastPieceWaitsFor && !reply->lastPieceWaitsFor()) {
            g_timeout_add_full(G_PRIORITY_DEFAULT, 20, &RawReply::OnPauseOver, ToUserData(std::move(reply)), nullptr);
            return;
        }
        char const* data = reply->body.data() + reply->sent;
        reply->sent += size;
        Write(std::move(reply), data, size);
    }

    static void Close(std::shared_ptr<RawReply> reply)
    {
        GIOStream* connection = reply->connection.get();
        if (reply->reset && G_IS_SOCKET_CONNECTION(connection)) {
            // A zero linger time makes the close a reset.
            GSocket* socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(connection));
            struct linger abort = {1, 0};
            setsockopt(g_socket_get_fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        g_io_stream_close_async(connection, G_PRIORITY_DEFAULT, nullptr, &RawReply::OnClosed,
                                ToUserData(std::move(reply)));
    }

    static void OnClosed(GObject* connection, GAsyncResult* result, gpointer data)
    {
        auto reply = FromUserData<RawReply>(data);
        g_io_stream_close_finish(G_IO_STREAM(connection), result, nullptr);
    }
};

} // namespace

struct LoopbackServer::State {
    GObjectPtr<SoupServer> server;
    GObjectPtr<GCancellable> cancellable = GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    GObjectPtr<GSocket> refusing;
    GObjectPtr<GTlsCertificate> certificate;
    std::string scheme;
    uint16_t port = 0;
    std::map<std::string, Response, std::less<>> routes;
    std::map<std::string, int, std::less<>> requests;
    std::map<std::pair<std::string, std::string>, int, std::less<>> requestsByMethod;

    static void OnRequest(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer data)
    {
        auto* state = static_cast<State*>(data);
        ++state->requests[path];
        ++state->requestsByMethod[{path, soup_server_message_get_method(message)}];
        auto route = state->routes.find(path);
        if (route == state->routes.end()) {
            soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
            soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "Not Found", 9);
            return;
        }
        Response const& response = route->second;
        SoupMessageHeaders* asked = soup_server_message_get_request_headers(message);
        if (response.method && *response.method != soup_server_message_get_method(message)) {
            soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
            return;
        }
        if (response.requiredCredentials && !Authorized(asked, *response.requiredCredentials)) {
            soup_server_message_set_status(message, SOUP_STATUS_UNAUTHORIZED, nullptr);
            std::string challenge = "Basic realm=\"" + response.requiredCredentials->realm + "\"";
            soup_message_headers_append(soup_server_message_get_response_headers(message), "WWW-Authenticate",
                                        challenge.c_str());
            static constexpr char refused[] = "<!doctype html><title>Unauthorized</title>not let in";
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, refused, sizeof refused - 1);
            return;
        }
        if (response.requiredCookie) {
            char const* cookies = soup_message_headers_get_one(asked, "Cookie");
            if (!cookies || std::string_view(cookies).find(*response.requiredCookie) == std::string_view::npos) {
                soup_server_message_set_status(message, SOUP_STATUS_FORBIDDEN, nullptr);
                return;
            }
        }
        if (response.chunkSize == 0 && !response.lastPieceWaitsFor && !response.cutAfter && !response.chunked &&
            !response.reasonPhrase)
            return Answer(message, response);

        auto reply = std::make_shared<RawReply>();
        reply->cancellable = state->cancellable;
        reply->head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      response.reasonPhrase.value_or(Phrase(response.status)) + "\r\n" + "Connection: close\r\n";
        if (!response.chunked)
            reply->head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        else
            reply->head += "Transfer-Encoding: chunked\r\n";
        for (auto const& [name, value] : response.headers)
            reply->head += name + ": " + value + "\r\n";
        reply->head += "\r\n";
        reply->body =
            response.chunked ? Chunked(response.body, response.chunkSize, response.malformedChunk) : response.body;
        reply->end = std::min(reply->body.size(), response.cutAfter.value_or(reply->body.size()));
        reply->chunkSize = response.chunkSize;
        reply->interval = response.chunkInterval;
        reply->lastPieceWaitsFor = response.lastPieceWaitsFor;
        reply->reset = response.reset;
        reply->connection = GObjectPtr<GIOStream>::Adopt(soup_server_message_steal_connection(message));
        RawReply::Begin(std::move(reply));
    }

    static void Answer(SoupServerMessage* message, Response const& response)
    {
        soup_server_message_set_status(message, response.status, nullptr);
        SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
        for (auto const& [name, value] : response.headers)
            soup_message_headers_append(headers, name.c_str(), value.c_str());
        soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY, response.body.data(),
                                 response.body.size());
    }
};

LoopbackServer::LoopbackServer(Security security) : _state(std::make_shared<State>())
{
    GErrorOut error;
    auto& certificate = _state->certificate;
    if (security == Security::SelfSignedTls) {
        certificate =
            GObjectPtr<GTlsCertificate>::Adopt(g_tls_certificate_new_from_pem(SelfSignedPem, -1, error.get()));
        if (!certificate)
            throw std::runtime_error("The test certificate cannot be loaded: " + error.Message());
    }
    _state->server =
        GObjectPtr<SoupServer>::Adopt(certificate ? soup_server_new("tls-certificate", certificate.get(), nullptr)
                                                  : soup_server_new(nullptr, nullptr));
    _state->scheme = certificate ? "https" : "http";
    soup_server_add_handler(_state->server.get(), nullptr, &State::OnRequest, _state.get(), nullptr);

    auto options = SoupServerListenOptions(SOUP_SERVER_LISTEN_IPV4_ONLY |
                                           (certificate ? SOUP_SERVER_LISTEN_HTTPS : SoupServerListenOptions(0)));
    if (!soup_server_listen_local(_state->server.get(), 0, options, error.get()))
        throw std::runtime_error("The loopback server cannot listen: " + error.Message());
    GSList* uris = soup_server_get_uris(_state->server.get());
    _state->port = uris ? uint16_t(g_uri_get_port(static_cast<GUri*>(uris->data))) : 0;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

LoopbackServer::~LoopbackServer()
{
    g_cancellable_cancel(_state->cancellable.get());
    soup_server_remove_handler(_state->server.get(), nullptr);
    soup_server_disconnect(_state->server.get());
}

std::string LoopbackServer::Url(std::string_view path) const
{
    return _state->scheme + "://127.0.0.1:" + std::to_string(_state->port) + std::string(path);
}

uint16_t LoopbackServer::Port() const
{
    return _state->port;
}

GTlsCertificate* LoopbackServer::Certificate() const
{
    return _state->certificate.get();
}

void LoopbackServer::Serve(std::string path, Response response)
{
    _state->routes[std::move(path)] = std::move(response);
}

void LoopbackServer::Serve(std::string path, std::string body, std::string contentType)
{
    Response response;
    response.headers = {{"Content-Type", std::move(contentType)}};
    response.body = std::move(body);
    Serve(std::move(path), std::move(response));
}

void LoopbackServer::ServeStatus(std::string path, unsigned status)
{
    Response response;
    response.status = status;
    response.headers = {{"Content-Type", "text/plain"}};
    response.body = Phrase(status);
    Serve(std::move(path), std::move(response));
}

void LoopbackServer::ServeRedirect(std::string path, std::string location, unsigned status)
{
    Response response;
    response.status = status;
    response.headers = {{"Location", std::move(location)}};
    Serve(std::move(path), std::move(response));
}

int LoopbackServer::RequestCount(std::string_view path) const
{
    auto found = _state->requests.find(path);
    return found == _state->requests.end() ? 0 : found->second;
}

int LoopbackServer::RequestCount(std::string_view path, std::string_view method) const
{
    auto found = _state->requestsByMethod.find(std::pair(std::string(path), std::string(method)));
    return found == _state->requestsByMethod.end() ? 0 : found->second;
}

std::string LoopbackServer::RefusingUrl(std::string_view path)
{
    if (!_state->refusing) {
        GErrorOut error;
        _state->refusing = GObjectPtr<GSocket>::Adopt(
            g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, error.get()));
        auto loopback = GObjectPtr<GInetAddress>::Adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto address = GObjectPtr<GSocketAddress>::Adopt(g_inet_socket_address_new(loopback.get(), 0));
        if (!_state->refusing || !g_socket_bind(_state->refusing.get(), address.get(), FALSE, error.get()))
            throw std::runtime_error("No port for refused connections: " + error.Message());
    }
    GErrorOut error;
    auto local = GObjectPtr<GSocketAddress>::Adopt(g_socket_get_local_address(_state->refusing.get(), error.get()));
    if (!local)
        throw std::runtime_error("No port for refused connections: " + error.Message());
    auto port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local.get()));
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

} // namespace quorvi::test
