// A loopback HTTP(S) server for the benchmarks.
//
//   GET /bytes/N  N bytes of a fixed pseudo-random pattern, streamed in
//                 slices of one small buffer (never the whole body in memory)
//   GET /         a small page whose load event requests /loaded
//   GET /loaded   an empty answer; its arrival time is the page's load time
//
// Every request is logged as "<microseconds since the epoch> <path>". The
// server stops by itself after --max-seconds or --max-requests, or on
// SIGTERM/SIGINT.

#include <gio/gio.h>
#include <glib-unix.h>
#include <libsoup/soup.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr gsize PatternSize = 2 * 1024 * 1024;
constexpr gsize ChunkSize = 256 * 1024;

struct Server {
    GMainLoop* loop = nullptr;
    GBytes* pattern = nullptr;
    FILE* log = nullptr;
    unsigned requests = 0;
    unsigned maxRequests = 10000;
};

GBytes* MakePattern()
{
    auto* words = static_cast<guint64*>(g_malloc(PatternSize));
    guint64 x = 0x9E3779B97F4A7C15ull;
    for (gsize i = 0; i < PatternSize / 8; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        words[i] = x;
    }
    return g_bytes_new_take(words, PatternSize);
}

// One streamed body: the next slice is queued only once the last one is on
// the wire, so at most one slice of the shared pattern is referenced.
struct Stream {
    GBytes* pattern;
    guint64 total;
    guint64 queued = 0;
    guint64 index = 0;

    void QueueNext(SoupServerMessage* message)
    {
        SoupMessageBody* body = soup_server_message_get_response_body(message);
        if (queued == total) {
            soup_message_body_complete(body);
            return;
        }
        gsize size = gsize(MIN(guint64(ChunkSize), total - queued));
        // Slices start at different offsets so that a reordered body shows
        // up in the checksum.
        gsize start = gsize((index * 7919 * 64) % (PatternSize - ChunkSize));
        GBytes* slice = g_bytes_new_from_bytes(pattern, start, size);
        soup_message_body_append_bytes(body, slice);
        g_bytes_unref(slice);
        queued += size;
        ++index;
    }
};

void ServeBytes(Server* server, SoupServerMessage* message, guint64 size)
{
    auto* stream = new Stream{server->pattern, size};
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_set_content_type(headers, "application/octet-stream", nullptr);
    soup_message_headers_set_content_length(headers, goffset(size));
    soup_message_body_set_accumulate(soup_server_message_get_response_body(message), FALSE);
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    g_signal_connect(message, "wrote-chunk",
                     G_CALLBACK(+[](SoupServerMessage* m, gpointer data) { static_cast<Stream*>(data)->QueueNext(m); }),
                     stream);
    g_object_set_data_full(G_OBJECT(message), "bench-stream", stream,
                           [](gpointer data) { delete static_cast<Stream*>(data); });
    stream->QueueNext(message);
}

constexpr char Page[] = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Bench page</title></head>"
                        "<body><h1>Bench page</h1><p>A small page served from the loopback interface.</p>"
                        "<script>addEventListener('load', () => fetch('/loaded', {cache: 'no-store'}));</script>"
                        "</body></html>";

void Handle(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer data)
{
    auto* server = static_cast<Server*>(data);
    if (server->log) {
        std::fprintf(server->log, "%" G_GINT64_FORMAT " %s\n", g_get_real_time(), path);
        std::fflush(server->log);
    }
    if (++server->requests >= server->maxRequests)
        // Let this answer go out before stopping.
        g_timeout_add(
            1000,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            server->loop);

    if (std::strcmp(soup_server_message_get_method(message), "GET") != 0) {
        soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
        return;
    }
    if (g_str_has_prefix(path, "/bytes/")) {
        char* end = nullptr;
        guint64 size = g_ascii_strtoull(path + 7, &end, 10);
        if (end && !*end && end != path + 7)
            return ServeBytes(server, message, size);
    } else if (std::strcmp(path, "/") == 0) {
        soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, Page, sizeof Page - 1);
        return;
    } else if (std::strcmp(path, "/loaded") == 0) {
        soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
        return;
    }
    soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    char* portFile = nullptr;
    char* logFile = nullptr;
    char* certFile = nullptr;
    char* keyFile = nullptr;
    int maxSeconds = 900;
    int maxRequests = 10000;
    GOptionEntry entries[] = {
        {"port-file", 0, 0, G_OPTION_ARG_FILENAME, &portFile, "Write the port here once listening", "FILE"},
        {"log", 0, 0, G_OPTION_ARG_FILENAME, &logFile, "Log each request here", "FILE"},
        {"tls-cert", 0, 0, G_OPTION_ARG_FILENAME, &certFile, "Serve https with this certificate (PEM)", "FILE"},
        {"tls-key", 0, 0, G_OPTION_ARG_FILENAME, &keyFile, "Its private key (PEM)", "FILE"},
        {"max-seconds", 0, 0, G_OPTION_ARG_INT, &maxSeconds, "Stop after this long (default 900)", "N"},
        {"max-requests", 0, 0, G_OPTION_ARG_INT, &maxRequests, "Stop after this many requests (default 10000)", "N"},
        {},
    };
    GError* error = nullptr;
    GOptionContext* options = g_option_context_new("- loopback server for the benchmarks");
    g_option_context_add_main_entries(options, entries, nullptr);
    if (!g_option_context_parse(options, &argc, &argv, &error) || maxSeconds <= 0 || maxRequests <= 0) {
        std::fprintf(stderr, "quorvi-bench-server: %s\n", error ? error->message : "bad limits");
        return 2;
    }
    g_option_context_free(options);

    Server server;
    server.loop = g_main_loop_new(nullptr, FALSE);
    server.pattern = MakePattern();
    server.maxRequests = unsigned(maxRequests);
    if (logFile && !(server.log = std::fopen(logFile, "a"))) {
        std::perror(logFile);
        return 1;
    }

    GTlsCertificate* certificate = nullptr;
    if (certFile) {
        certificate = g_tls_certificate_new_from_files(certFile, keyFile ? keyFile : certFile, &error);
        if (!certificate) {
            std::fprintf(stderr, "quorvi-bench-server: %s\n", error->message);
            return 1;
        }
    }
    SoupServer* soup =
        certificate ? soup_server_new("tls-certificate", certificate, nullptr) : soup_server_new(nullptr, nullptr);
    soup_server_add_handler(soup, nullptr, Handle, &server, nullptr);
    auto listen = SoupServerListenOptions(SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
    if (!soup_server_listen_local(soup, 0, listen, &error)) {
        std::fprintf(stderr, "quorvi-bench-server: %s\n", error->message);
        return 1;
    }
    GSList* uris = soup_server_get_uris(soup);
    int port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    g_timeout_add_seconds(
        guint(maxSeconds),
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        server.loop);
    for (int signal : {SIGTERM, SIGINT})
        g_unix_signal_add(
            signal,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            server.loop);

    if (portFile) {
        // Written whole under another name, so a reader never sees half of it.
        std::string partial = std::string(portFile) + ".part";
        std::string text = std::to_string(port) + "\n";
        if (!g_file_set_contents(partial.c_str(), text.c_str(), -1, &error) ||
            std::rename(partial.c_str(), portFile) != 0) {
            std::fprintf(stderr, "quorvi-bench-server: cannot write %s\n", portFile);
            return 1;
        }
    } else {
        std::printf("%d\n", port);
        std::fflush(stdout);
    }

    g_main_loop_run(server.loop);
    soup_server_disconnect(soup);
    g_object_unref(soup);
    if (certificate)
        g_object_unref(certificate);
    g_bytes_unref(server.pattern);
    if (server.log)
        std::fclose(server.log);
    return 0;
}
