// A loopback HTTP(S) server of a folder of real pages, for bench/pages.
//
//   GET /         a redirect to the page under test (--page)
//   GET PAGE      that file, with a script added before </body> that
//                 requests /loaded on the page's load event, and reports the
//                 requestAnimationFrame callbacks of each scroll to /frames
//   GET /loaded   an empty answer; its arrival time is the page's load time
//   GET /frames?  an empty answer; the figures come in its query
//   GET other     the file of that path below --root (symbolic links
//                 followed, no ".." segment)
//
// Every request is logged as "<microseconds since the epoch> <path>", with
// " <query>" after it when there is one. The server stops by itself after
// --max-seconds or --max-requests, or on SIGTERM/SIGINT.

#include "LoopbackServing.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The page's requestAnimationFrame callbacks while it scrolls: from the
// first scroll event until a second without one. The intervals that end
// after the last scroll event are left out; rate is callbacks a second, px
// how far it went. (The frames on screen are counted by the session, from
// the X server.)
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
      rate: kept.length ? kept.length * 1000 / kept.reduce((sum, length) => sum + length, 0) : 0,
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
    std::string root;
    std::string page;
};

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
    CountRequest(path, g_uri_get_query(soup_server_message_get_uri(message)));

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
    LoopbackServing serving;
    serving.name = "quorvi-bench-pages-server";
    serving.maxRequests = 100000;
    GOptionEntry entries[] = {
        {"root", 0, 0, G_OPTION_ARG_FILENAME, &root, "Serve the files below this folder", "DIR"},
        {"page", 0, 0, G_OPTION_ARG_STRING, &page, "The page under test, a path below the root", "PATH"},
        {},
    };
    GError* error = nullptr;
    GOptionContext* options = g_option_context_new("- loopback server of real pages for the benchmarks");
    g_option_context_add_main_entries(options, entries, nullptr);
    AddServingOptions(options, serving);
    if (!g_option_context_parse(options, &argc, &argv, &error) || !root || !page || page[0] != '/') {
        std::fprintf(stderr, "quorvi-bench-pages-server: %s\n",
                     error ? error->message : "--root DIR and --page /PATH are needed");
        return 2;
    }
    g_option_context_free(options);

    Server server;
    server.root = root;
    server.page = page;
    if (!g_file_test((server.root + server.page).c_str(), G_FILE_TEST_IS_REGULAR)) {
        std::fprintf(stderr, "quorvi-bench-pages-server: no page %s%s\n", root, page);
        return 1;
    }
    return ServeOnLoopback(serving, Handle, &server);
}
