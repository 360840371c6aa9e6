/*
 * Runs a libsoup server on a GLib main loop for a handler that the caller passes in. The caller
 * parses its options into a LoopbackServing, then ServeOnLoopback listens, gives out the port and
 * blocks in the loop, while the handler reports each request through CountRequest. The loop, the
 * log and the counters are shared by the whole process, so it can run one server at a time. Timers
 * and signals both end in Quit, which lets ServeOnLoopback clean up and return.
 */
#include "LoopbackServing.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <string>

namespace {

GMainLoop* loop = nullptr;
FILE* log = nullptr;
int requests = 0;
int maxRequests = 0;

gboolean Quit(gpointer)
{
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
}

bool WritePort(char const* portFile, int port)
{
    if (!portFile) {
        std::printf("%d\n", port);
        std::fflush(stdout);
        return true;
    }
    // Written whole under another name, so a reader never sees half of it.
    std::string partial = std::string(portFile) + ".part";
    std::string text = std::to_string(port) + "\n";
    // Both names lie in the same folder, so the rename replaces an older port file in one step.
    return g_file_set_contents(partial.c_str(), text.c_str(), -1, nullptr) &&
           std::rename(partial.c_str(), portFile) == 0;
}

} // namespace

void AddServingOptions(GOptionContext* context, LoopbackServing& serving)
{
    // GLib copies this array but keeps the pointers into `serving`, which must therefore live
    // until the options are parsed. A field whose option is not given keeps its default.
    GOptionEntry entries[] = {
        {"port-file", 0, 0, G_OPTION_ARG_FILENAME, &serving.portFile, "Write the port here once listening", "FILE"},
        {"log", 0, 0, G_OPTION_ARG_FILENAME, &serving.logFile, "Log each request here", "FILE"},
        {"tls-cert", 0, 0, G_OPTION_ARG_FILENAME, &serving.certFile, "Serve https with this certificate (PEM)", "FILE"},
        {"tls-key", 0, 0, G_OPTION_ARG_FILENAME, &serving.keyFile, "Its private key (PEM)", "FILE"},
        {"max-seconds", 0, 0, G_OPTION_ARG_INT, &serving.maxSeconds, "Stop after this many seconds", "N"},
        {"max-requests", 0, 0, G_OPTION_ARG_INT, &serving.maxRequests, "Stop after this many requests", "N"},
        {},
    };
    g_option_context_add_main_entries(context, entries, nullptr);
}

void CountRequest(char const* path, char const* query)
{
    if (log) {
        std::fprintf(log, "%" G_GINT64_FORMAT " %s%s%s\n", g_get_real_time(), path, query ? " " : "",
                     query ? query : "");
        // Flushed per request, so that the log can be read while the server still runs.
        std::fflush(log);
    }
    // Equality starts the timer just once: with a limit of 3, the third request starts it, and a
    // fourth within that second is logged but starts nothing.
    if (++requests == maxRequests)
        g_timeout_add(1000, Quit, nullptr);
}

int ServeOnLoopback(LoopbackServing const& serving, SoupServerCallback handler, gpointer data)
{
    // Zero does not mean "no limit": it is refused like a negative number.
    if (serving.maxSeconds <= 0 || serving.maxRequests <= 0) {
        std::fprintf(stderr, "%s: the limits must be positive\n", serving.name);
        return 2;
    }
    maxRequests = serving.maxRequests;
    if (serving.logFile && !(log = std::fopen(serving.logFile, "a"))) {
        std::perror(serving.logFile);
        return 1;
    }
    GError* error = nullptr;
    GTlsCertificate* certificate = nullptr;
    if (serving.certFile) {
        // Without a key file, the certificate's PEM file must hold the private key too.
        certificate = g_tls_certificate_new_from_files(serving.certFile,
                                                       serving.keyFile ? serving.keyFile : serving.certFile, &error);
        if (!certificate) {
            std::fprintf(stderr, "%s: %s\n", serving.name, error->message);
            return 1;
        }
    }
    SoupServer* soup =
        certificate ? soup_server_new("tls-certificate", certificate, nullptr) : soup_server_new(nullptr, nullptr);
    soup_server_add_handler(soup, nullptr, handler, data, nullptr);
    auto listen = SoupServerListenOptions(SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate ? SOUP_SERVER_LISTEN_HTTPS : 0));
    // Port 0 lets the system pick a free port, which is why it is read back below.
    if (!soup_server_listen_local(soup, 0, listen, &error)) {
        std::fprintf(stderr, "%s: %s\n", serving.name, error->message);
        return 1;
    }
    GSList* uris = soup_server_get_uris(soup);
    int port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

    loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add_seconds(guint(serving.maxSeconds), Quit, nullptr);
    for (int signal : {SIGTERM, SIGINT})
        g_unix_signal_add(signal, Quit, nullptr);
    // The port goes out only once the socket listens and the signals are handled, so whoever reads
    // it may connect or send SIGTERM at once.
    if (!WritePort(serving.portFile, port)) {
        std::fprintf(stderr, "%s: cannot write %s\n", serving.name, serving.portFile);
        return 1;
    }

    g_main_loop_run(loop);
    soup_server_disconnect(soup);
    g_object_unref(soup);
    if (certificate)
        g_object_unref(certificate);
    if (log)
        std::fclose(log);
    g_main_loop_unref(loop);
    return 0;
}
