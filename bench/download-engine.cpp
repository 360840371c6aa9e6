// The reference for the browser's transfer: the web engine's own download,
// bare, as a tiny program would make it. One WebKitNetworkSession download
// of URL into FOLDER/NAME on a plain GLib main loop, nothing copied beside
// it; prints one line:
//   path=... bytes=... seconds=... tree_start_kib=... tree_peak_kib=...
// Every half second of the transfer it samples the private dirty memory of
// its whole process tree (the network process does the transfer).

#include "ProcessTree.h"

#include <webkit/webkit.h>

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Shared by main and the callbacks, which get its address, so it must outlive the main loop. Times
// are monotonic microseconds, memory is in KiB.
struct Run {
    GMainLoop* loop = nullptr;
    std::string destination;
    std::string failure;
    bool done = false;
    gint64 started = 0;
    gint64 finished = 0;
    long long treeStart = 0;
    long long treePeak = 0;
};

// Descendants does not include the caller, so its own memory is added first. Private pages belong
// to one process each, so the sum counts none twice.
long long TreePrivateDirty()
{
    long long total = bench::MemoryOf(getpid()).privateDirty;
    for (pid_t pid : bench::Descendants())
        total += bench::MemoryOf(pid).privateDirty;
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: quorvi-bench-download-engine URL FOLDER NAME [CERTIFICATE.pem]\n");
        return 2;
    }
    WebKitNetworkSession* session = webkit_network_session_new_ephemeral();
    if (argc == 5) {
        GError* error = nullptr;
        GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[4], &error);
        if (!certificate) {
            std::fprintf(stderr, "quorvi-bench-download-engine: %s\n", error->message);
            return 2;
        }
        // Set before the download starts, and for this host alone: a URL that says "localhost"
        // would not be covered by it.
        webkit_network_session_allow_tls_certificate_for_host(session, certificate, "127.0.0.1");
        g_object_unref(certificate);
    }

    Run run;
    run.loop = g_main_loop_new(nullptr, FALSE);
    run.destination = std::string(argv[2]) + "/" + argv[3];
    // The baseline is read before the download is requested. The peak starts from it, so it can
    // never be printed below it.
    run.treeStart = TreePrivateDirty();
    run.treePeak = run.treeStart;
    g_timeout_add(
        500,
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            r->treePeak = std::max(r->treePeak, TreePrivateDirty());
            return G_SOURCE_CONTINUE;
        },
        &run);

    run.started = g_get_monotonic_time();
    WebKitDownload* download = webkit_network_session_download_uri(session, argv[1]);
    // Connecting after the request is early enough, because the signals come from the main loop,
    // which is not running yet. Returning TRUE tells WebKit that the destination is settled.
    g_signal_connect(download, "decide-destination",
                     G_CALLBACK(+[](WebKitDownload* d, char*, gpointer data) -> gboolean {
                         webkit_download_set_destination(d, static_cast<Run*>(data)->destination.c_str());
                         return TRUE;
                     }),
                     &run);
    // WebKit emits "finished" after "failed" too, so this handler only keeps the message and
    // leaves quitting the loop to the other. The text is copied because the error belongs to the
    // signal.
    g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer data) {
                         static_cast<Run*>(data)->failure = error->message;
                     }),
                     &run);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload*, gpointer data) {
                         auto* r = static_cast<Run*>(data);
                         r->finished = g_get_monotonic_time();
                         r->done = true;
                         g_main_loop_quit(r->loop);
                     }),
                     &run);
    g_main_loop_run(run.loop);
    // Covers the time since the last timer sample, and is the only sample after the start when a
    // transfer takes under half a second.
    run.treePeak = std::max(run.treePeak, TreePrivateDirty());
    g_object_unref(download);

    if (!run.failure.empty()) {
        std::fprintf(stderr, "quorvi-bench-download-engine: %s\n", run.failure.c_str());
        return 1;
    }
    // Zeroed first, so that bytes=0 is printed if stat fails.
    struct stat info = {};
    ::stat(run.destination.c_str(), &info);
    std::printf("path=%s bytes=%lld seconds=%.3f tree_start_kib=%lld tree_peak_kib=%lld\n", run.destination.c_str(),
                static_cast<long long>(info.st_size), (run.finished - run.started) / 1e6, run.treeStart, run.treePeak);
    return 0;
}
