// A loopback HTTP(S) server of a folder of real pages, for bench/pages.
//
//   GET /         a redirect to the page under test (--page)
//   GET PAGE      that file, with a script added before </body> that
//                 requests /loaded on the page's load event, and reports the
//                 frame times of each scroll of the page to /frames
//   GET /loaded   an empty answer; its arrival time is the page's load time
//   GET /frames?  an empty answer; the figures come in its query
//   GET other     the file of that path below --root (symbolic links
//                 followed, no ".." segment)
//
// Every request is logged as "<microseconds since the epoch> <path>", with
// " <query>" after it when there is one. The server stops by itself after
// --max-seconds or --max-requests, or on SIGTERM/SIGINT.

#include <gio/gio.h>
#include <glib-unix.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Frame times from requestAnimationFrame while the page scrolls: from the
// first scroll event until a second without one. The intervals that end
// after the last scroll event are left out; scroll_px says how far it went.
constexpr char const* addedScript = R"js(<script>
addEventListener('load', () => fetch('/loaded', {cache: 'no-store'}));
(() => {
  let gaps = [], last = 0, lastScroll = 0, running = false, top = 0;
  const report = () => {
    const kept = gaps.filter(gap => gap.end <= lastScroll + 20).map(gap => gap.length).sort((a, b) => a - b);
    const at = share => kept.length ? kept[Math.min(kept.length - 1, Math.floor(share * kept.length))] : 0;
    const figures = {
      frames: kept.length, p50: at(0.5), p95: at(0.95), max: kept.length ? kept[kept.length - 1] : 0,
      long: kept.filter(length => length > 25).length, px: Math.round(scrollY - top),
    };
    fetch('/frames?' + Object.entries(figures).map(([k, v]) => k + '=' + Math.round(v * 10) / 10).join('&'),
          {cache: 'no-store'});
  };
  const tick = now => {
    if (last)
      gaps.push({length: now - last, end: now});
    last = now;
    if (now - lastScroll > 1000) {
      running = false;
      report();
      return;
    }
    requestAnimationFrame(tick);
  };
  addEventListener('scroll', () => {
    lastScroll = performance.now();
    if (!running) {
      running = true;
      gaps = [];
      last = 0;
      top = scrollY;
      requestAnimationFrame(tick);
    }
  }, {passive: true});
})();
</script>
)js";

struct Server {
    GMainLoop* loop = nullptr;
    FILE* log = nullptr;
    std::string root;
    std::string page;
    unsigned requests = 0;
    unsigned maxRequests = 100000;
};

void Log(Server* server, char const* path, char const* query)
{
    if (!server->log)
        return;
    std::fprintf(server->log, "%" G_GINT64_FORMAT " %s%s%s\n", g_get_real_time(), path, query ? " " : "",
                 query ? query : "");
    std::fflush(server->log);
}

// The file's contents, or false when there is none at `path` below the root.
bool ReadBelowRoot(Server* server, char const* path, gchar** contents, gsize* length)
{
    if (path[0] != '/' || std::strstr(path, "/../") || g_str_has_suffix(path, "/.."))
        return false;
    std::string file = server->root + path;
    return g_file_get_contents(file.c_str(), contents, length, nullptr);
}

void ServeFile(Server* server, SoupServerMessage* message, char const* path)
{
    gchar* contents = nullptr;
    gsize length = 0;
    if (!ReadBelowRoot(server, path, &contents, &length)) {
        soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
        return;
    }
    std::string body(contents, length);
    g_free(contents);
    if (server->page == path) {
        auto end = body.rfind("</body>");
        body.insert(end == std::string::npos ? body.size() : end, addedScript);
    }
    gboolean uncertain = FALSE;
    gchar* guessed = g_content_type_guess(path, reinterpret_cast<guchar const*>(body.data()),
                                          MIN(body.size(), gsize(4096)), &uncertain);
    gchar* type = g_content_type_get_mime_type(guessed);
    g_free(guessed);
    std::string mediaType = type ? type : "application/octet-stream";
    g_free(type);
    if (g_str_has_prefix(mediaType.c_str(), "text/") || mediaType == "application/javascript")
        mediaType += "; charset=utf-8";
    soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(message, mediaType.c_str(), SOUP_MEMORY_COPY, body.data(), body.size());
}

void Handle(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer data)
{
    auto* server = static_cast<Server*>(data);
    Log(server, path, g_uri_get_query(soup_server_message_get_uri(message)));
    if (++server->requests >= server->maxRequests)
        // Let this answer go out before stopping.
        g_timeout_add(
            1000,
            [](gpointer loop) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            server->loop);

    char const* method = soup_server_message_get_method(message);
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        soup_server_message_set_status(message, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
        return;
    }
    if (std::strcmp(path, "/") == 0) {
        soup_server_message_set_redirect(message, SOUP_STATUS_FOUND, server->page.c_str());
        return;
    }
    if (std::strcmp(path, "/loaded") == 0 || std::strcmp(path, "/frames") == 0) {
        soup_server_message_set_status(message, SOUP_STATUS_NO_CONTENT, nullptr);
        return;
    }
    ServeFile(server, message, path);
}

} // namespace

int main(int argc, char** argv)
{
    char* root = nullptr;
    char* page = nullptr;
    char* portFile = nullptr;
    char* logFile = nullptr;
    char* certFile = nullptr;
    char* keyFile = nullptr;
    int maxSeconds = 3600;
    int maxRequests = 100000;
    GOptionEntry entries[] = {
        {"root", 0, 0, G_OPTION_ARG_FILENAME, &root, "Serve the files below this folder", "DIR"},
        {"page", 0, 0, G_OPTION_ARG_STRING, &page, "The page under test, a path below the root", "PATH"},
        {"port-file", 0, 0, G_OPTION_ARG_FILENAME, &portFile, "Write the port here once listening", "FILE"},
        {"log", 0, 0, G_OPTION_ARG_FILENAME, &logFile, "Log each request here", "FILE"},
        {"tls-cert", 0, 0, G_OPTION_ARG_FILENAME, &certFile, "Serve https with this certificate (PEM)", "FILE"},
        {"tls-key", 0, 0, G_OPTION_ARG_FILENAME, &keyFile, "Its private key (PEM)", "FILE"},
        {"max-seconds", 0, 0, G_OPTION_ARG_INT, &maxSeconds, "Stop after this long (default 3600)", "N"},
        {"max-requests", 0, 0, G_OPTION_ARG_INT, &maxRequests, "Stop after this many requests (default 100000)", "N"},
        {},
    };
    GError* error = nullptr;
    GOptionContext* options = g_option_context_new("- loopback server of real pages for the benchmarks");
    g_option_context_add_main_entries(options, entries, nullptr);
    if (!g_option_context_parse(options, &argc, &argv, &error) || maxSeconds <= 0 || maxRequests <= 0 || !root ||
        !page || page[0] != '/') {
        std::fprintf(stderr, "quorvi-bench-pages-server: %s\n",
                     error ? error->message : "--root DIR and --page /PATH are needed, and positive limits");
        return 2;
    }
    g_option_context_free(options);

    Server server;
    server.loop = g_main_loop_new(nullptr, FALSE);
    server.root = root;
    server.page = page;
    server.maxRequests = unsigned(maxRequests);
    if (!g_file_test((server.root + server.page).c_str(), G_FILE_TEST_IS_REGULAR)) {
        std::fprintf(stderr, "quorvi-bench-pages-server: no page %s%s\n", root, page);
        return 1;
    }
    if (logFile && !(server.log = std::fopen(logFile, "a"))) {
        std::perror(logFile);
        return 1;
    }

    GTlsCertificate* certificate = nullptr;
    if (certFile) {
        certificate = g_tls_certificate_new_from_files(certFile, keyFile ? keyFile : certFile, &error);
        if (!certificate) {
            std::fprintf(stderr, "quorvi-bench-pages-server: %s\n", error->message);
            return 1;
        }
    }
    SoupServer* soup =
        certificate ? soup_server_new("tls-certificate", certificate, nullptr) : soup_server_new(nullptr, nullptr);
    soup_server_add_handler(soup, nullptr, Handle, &server, nullptr);
    auto listen = SoupServerListenOptions(SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
    if (!soup_server_listen_local(soup, 0, listen, &error)) {
        std::fprintf(stderr, "quorvi-bench-pages-server: %s\n", error->message);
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
            std::fprintf(stderr, "quorvi-bench-pages-server: cannot write %s\n", portFile);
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
    if (server.log)
        std::fclose(server.log);
    return 0;
}
