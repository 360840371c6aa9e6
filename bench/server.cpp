// A loopback HTTP(S) server for the benchmarks.
//
//   GET /bytes/N  N bytes of a fixed pseudo-random pattern, streamed in
//                 slices of one small buffer (never the whole body in memory)
//   GET /         a small page whose load event requests /loaded
//   GET /page/N   the same page at an address of its own
//   GET /loaded   an empty answer; its arrival time is the page's load time
//   GET /visible  an empty answer: the page came into sight; its query
//                 at=MICROSECONDS is the page's own clock at that moment
//
// Every request is logged as "<microseconds since the epoch> <path>". The
// server stops by itself after --max-seconds or --max-requests, or on
// SIGTERM/SIGINT.

#include "LoopbackServing.h"

#include <gio/gio.h>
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
    GBytes* pattern = nullptr;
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
                        "<script>addEventListener('load', () => fetch('/loaded', {cache: 'no-store'}));"
                        "document.addEventListener('visibilitychange', () => { if (!document.hidden) fetch("
                        "'/visible?at=' + Math.round((performance.timeOrigin + performance.now()) * 1000),"
                        " {cache: 'no-store'}); });</script>"
                        "</body></html>";

void Handle(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer data)
{
    auto* server = static_cast<Server*>(data);
    CountRequest(path, g_uri_get_query(soup_server_message_get_uri(message)));

    if (std::strcmp(soup_server_message_get_method(message), "GET") != 0) {
        soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
        return;
    }
    if (g_str_has_prefix(path, "/bytes/")) {
        char* end = nullptr;
        guint64 size = g_ascii_strtoull(path + 7, &end, 10);
        if (end && !*end && end != path + 7)
            return ServeBytes(server, message, size);
    } else if (std::strcmp(path, "/") == 0 || g_str_has_prefix(path, "/page/")) {
        soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
        soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, Page, sizeof Page - 1);
        return;
    } else if (std::strcmp(path, "/loaded") == 0 || std::strcmp(path, "/visible") == 0) {
        soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
        return;
    }
    soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    LoopbackServing serving;
    serving.name = "quorvi-bench-server";
    serving.maxSeconds = 900;
    GError* error = nullptr;
    GOptionContext* options = g_option_context_new("- loopback server for the benchmarks");
    AddServingOptions(options, serving);
    if (!g_option_context_parse(options, &argc, &argv, &error)) {
        std::fprintf(stderr, "quorvi-bench-server: %s\n", error->message);
        return 2;
    }
    g_option_context_free(options);

    Server server;
    server.pattern = MakePattern();
    int status = ServeOnLoopback(serving, Handle, &server);
    g_bytes_unref(server.pattern);
    return status;
}
