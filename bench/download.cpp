// Downloads one address into the Downloads folder through the browser's own
// transfer layer, on a bare GLib main loop, and prints one line:
//   path=... bytes=... seconds=... ticks=... late_max_ms=... late_p99_ms=...
// A 10 ms timer runs during the transfer; its lateness is how long the
// main loop (the browser's user-interface thread) was kept from other work.
// Every half second it also samples memory: this process's (the user
// interface's) and that of its whole tree (web and network processes too).

#include "ProcessTree.h"
#include "platform/engine/NetworkProtocol.h"
#include "platform/engine/NetworkSession.h"
#include "platform/foundation/Async.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/DownloadsFolder.h"
#include "platform/transfer/BackgroundDownloader.h"

#include <gio/gio.h>
#include <webkit/webkit.h>

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr guint TickMs = 10;

constexpr guint TicksPerSample = 50;

struct Lateness {
    gint64 last = 0;
    std::vector<gint64> late; // microseconds past each tick's due time
};

// Private dirty memory, in KiB: the figure that grows with what a process
// really holds (shared libraries and the page cache do not count).
struct MemorySamples {
    bool transferring = false;
    long long uiAtStart = 0;
    long long uiPeak = 0;
    long long treeAtStart = 0;
    long long treePeak = 0;

    void Take()
    {
        long long ui = bench::MemoryOf(getpid()).privateDirty;
        long long tree = ui;
        for (pid_t pid : bench::Descendants())
            tree += bench::MemoryOf(pid).privateDirty;
        uiPeak = std::max(uiPeak, ui);
        treePeak = std::max(treePeak, tree);
    }
};

struct Ticks {
    Lateness lateness;
    MemorySamples memory;
};

struct Outcome {
    int exitCode = 1;
    std::string path;
    gint64 started = 0;
    gint64 finished = 0;
};

foundation::IAsyncAction Download(std::string url, std::string name, Outcome& outcome, MemorySamples& memory,
                                  GMainLoop* loop)
{
    try {
        auto file = co_await storage::DownloadsFolder::CreateFileAsync(
            name, storage::CreationCollisionOption::GenerateUniqueName);
        outcome.path = file.Path();
        memory.uiAtStart = bench::MemoryOf(getpid()).privateDirty;
        memory.Take();
        memory.treeAtStart = memory.treePeak;
        memory.transferring = true;
        outcome.started = g_get_monotonic_time();
        co_await transfer::BackgroundDownloader().CreateDownload(foundation::Uri(url), file).StartAsync();
        outcome.finished = g_get_monotonic_time();
        memory.transferring = false;
        memory.Take();
        outcome.exitCode = 0;
    } catch (std::exception const& e) {
        std::fprintf(stderr, "quorvi-bench-download: %s\n", e.what());
    }
    g_main_loop_quit(loop);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: quorvi-bench-download URL FILE-NAME [CERTIFICATE.pem]\n");
        return 2;
    }
    // As the browser starts.
    engine::KeepNetworkOnHttp1WhereNeeded();
    // The loopback server's own certificate, trusted for 127.0.0.1 only.
    if (argc == 4) {
        GError* error = nullptr;
        GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[3], &error);
        if (!certificate) {
            std::fprintf(stderr, "quorvi-bench-download: %s\n", error->message);
            return 2;
        }
        webkit_network_session_allow_tls_certificate_for_host(platform::engine::SharedNetworkSession(), certificate,
                                                              "127.0.0.1");
        g_object_unref(certificate);
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);

    Ticks ticks;
    ticks.lateness.last = g_get_monotonic_time();
    ticks.lateness.late.reserve(1 << 16);
    g_timeout_add(
        TickMs,
        [](gpointer data) -> gboolean {
            auto* t = static_cast<Ticks*>(data);
            gint64 now = g_get_monotonic_time();
            t->lateness.late.push_back(std::max<gint64>(0, now - t->lateness.last - gint64(TickMs) * 1000));
            // The sample's own cost would count as lateness: the next tick starts after it.
            if (t->memory.transferring && t->lateness.late.size() % TicksPerSample == 0)
                t->memory.Take();
            t->lateness.last = g_get_monotonic_time();
            return G_SOURCE_CONTINUE;
        },
        &ticks);

    Outcome outcome;
    // The coroutine runs until its first wait here; the loop does the rest.
    auto operation = Download(argv[1], argv[2], outcome, ticks.memory, loop);
    if (operation.Status() == foundation::AsyncStatus::Started)
        g_main_loop_run(loop);

    if (outcome.exitCode != 0)
        return outcome.exitCode;

    struct stat info = {};
    ::stat(outcome.path.c_str(), &info);
    std::sort(ticks.lateness.late.begin(), ticks.lateness.late.end());
    auto& late = ticks.lateness.late;
    double maxMs = late.empty() ? 0 : late.back() / 1000.0;
    double p99Ms = late.empty() ? 0 : late[std::min(late.size() - 1, late.size() * 99 / 100)] / 1000.0;
    auto const& memory = ticks.memory;
    std::printf("path=%s bytes=%lld seconds=%.3f ticks=%zu late_max_ms=%.1f late_p99_ms=%.1f ui_growth_kib=%lld "
                "tree_start_kib=%lld tree_peak_kib=%lld\n",
                outcome.path.c_str(), static_cast<long long>(info.st_size), (outcome.finished - outcome.started) / 1e6,
                late.size(), maxMs, p99Ms, memory.uiPeak - memory.uiAtStart, memory.treeAtStart, memory.treePeak);
    return 0;
}
