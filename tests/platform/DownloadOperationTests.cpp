/*
 * Runs downloads end to end against servers inside the test and checks the file, the error text
 * and the records each one leaves. A test first tells a server what to answer at a path, then
 * creates a download into a new file and starts it. Await, FailureOf or Settle then turn the main
 * loop until the operation leaves the Started state, so nothing here may block that loop while a
 * transfer runs. The fixture holds the temporary home and a plain server, and gtest builds a new
 * fixture for each test.
 */
#include "Await.h"
#include "NewDownloadsFile.h"
#include "TemporaryHome.h"

#include "platform/engine/NetworkProtocol.h"
#include "platform/records/RecordsStore.h"
#include "platform/transfer/BackgroundDownloader.h"
#include "support/Files.h"
#include "support/Http2Server.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"
#include "support/PatternBytes.h"
#include "support/PlatformHooks.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace quorvi::test;
using platform::foundation::Uri;
using platform::storage::StorageFile;
using platform::transfer::BackgroundDownloader;
using platform::transfer::DownloadOperation;

class DownloadOperationTest : public testing::Test {
protected:
    // Declared before the server, so it is built first and destroyed last.
    TemporaryHome home;
    LoopbackServer server;

    StorageFile NewFile(std::string const& name = "download.bin") { return NewDownloadsFile(name); }

    // Leaves StartAsync to the caller. An unusable address or a null file already throws here,
    // before there is any operation to wait on.
    static DownloadOperation Download(std::string const& url, StorageFile const& file)
    {
        return BackgroundDownloader().CreateDownload(Uri(url), file);
    }
};

TEST_F(DownloadOperationTest, WritesTheBodyIntoTheFileByteForByte)
{
    // 307217 bytes: the 17 past a whole number of KiB leave a short last block, whose loss would
    // show in the size.
    std::string body = PatternBytes(300 * 1024 + 17);
    server.Serve("/files/data.bin", body);
    StorageFile file = NewFile();

    DownloadOperation download = Download(server.Url("/files/data.bin"), file);
    auto started = download.StartAsync();
    // Nothing has turned the main loop since the start, so the operation cannot have ended yet.
    EXPECT_EQ(started.Status(), platform::foundation::AsyncStatus::Started);
    EXPECT_EQ(Await(started), download);

    std::string written = ReadFile(file.Path());
    EXPECT_EQ(written.size(), body.size());
    // Compared inside EXPECT_TRUE, so that a mismatch prints the message and not both bodies.
    EXPECT_TRUE(written == body) << "the bytes differ";
    EXPECT_EQ(download.ResultFile(), file);
    // The second start throws from the call itself, not through an operation.
    EXPECT_THROW(download.StartAsync(), platform::foundation::PlatformError) << "a download runs once";
}

TEST_F(DownloadOperationTest, AnErrorStatusFailsAndWritesNothing)
{
    struct Case {
        unsigned status;
        std::string message;
    };
    Case const cases[] = {
        {404, "Сервер ответил 404 (Not Found)."},
        {500, "Сервер ответил 500 (Internal Server Error)."},
        {403, "Сервер ответил 403 (Forbidden)."},
    };
    for (auto const& c : cases) {
        std::string path = "/status/" + std::to_string(c.status);
        server.ServeStatus(path, c.status);
        StorageFile file = NewFile();
        // FailureOf gives "" for a download that succeeds, so an error status taken for success
        // fails here too.
        EXPECT_EQ(FailureOf(Download(server.Url(path), file).StartAsync()), c.message);
        EXPECT_TRUE(fs::exists(file.Path())) << "the created file stays";
        EXPECT_EQ(fs::file_size(file.Path()), 0u) << c.status;
    }
}

// The downloads page lists what the records keep of each download's end.
TEST_F(DownloadOperationTest, EachDownloadIsRememberedWithItsAddressFileAndOutcome)
{
    using platform::records::PastDownload;
    using platform::records::Store;
    server.Serve("/files/kept.bin", std::string("kept"));
    server.ServeStatus("/files/missing.bin", 404);
    StorageFile kept = NewFile("kept.bin");
    StorageFile missing = NewFile("missing.bin");
    // Await throws if the download fails, which ends the test before the records are read.
    Await(Download(server.Url("/files/kept.bin"), kept).StartAsync());
    EXPECT_FALSE(FailureOf(Download(server.Url("/files/missing.bin"), missing).StartAsync()).empty());

    // Empty until the callback has run, which tells "not answered yet" from an answer with no
    // downloads in it.
    std::optional<std::vector<PastDownload>> listed;
    Store::Browser().ListDownloads(100, [&](std::vector<PastDownload> found) { listed = std::move(found); });
    ASSERT_TRUE(PumpUntil([&] { return listed.has_value(); }));
    // Looks a record up by the path of its file; no match gives an empty optional, which the
    // ASSERT_TRUE checks catch before it is read.
    auto find = [&](std::string const& path) {
        auto it = std::find_if(listed->begin(), listed->end(), [&](auto const& each) { return each.file == path; });
        return it == listed->end() ? std::optional<PastDownload>() : *it;
    };
    std::optional<PastDownload> succeeded = find(kept.Path());
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(succeeded->address, server.Url("/files/kept.bin"));
    EXPECT_TRUE(succeeded->succeeded);
    EXPECT_GT(succeeded->endedAt, 0);
    std::optional<PastDownload> failed = find(missing.Path());
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->succeeded);
}

TEST_F(DownloadOperationTest, ATransferThatCannotCompleteFailsWithAReadableMessage)
{
    // Its certificate is deliberately not passed to TrustCertificateForHost, unlike those of the
    // HTTP/2 servers further down.
    LoopbackServer secure(LoopbackServer::Security::SelfSignedTls);
    struct Case {
        char const* what;
        // A function, so that each case sets up its server only when its turn comes.
        std::function<std::string()> url;
        std::string message; // the start of it
    };
    Case const cases[] = {
        {"cut in the middle",
         [&] {
             LoopbackServer::Response response;
             response.body = PatternBytes(512 * 1024);
             response.chunkSize = 64 * 1024;
             // The cut falls inside the body: 200 KiB is past three chunks of 64 KiB (192 KiB) and
             // short of the fourth's end (256 KiB).
             response.cutAfter = 200 * 1024;
             server.Serve("/cut.bin", response);
             return server.Url("/cut.bin");
         },
         "Загрузка с 127.0.0.1:" + std::to_string(server.Port()) + " прервалась"},
        {"refused connection", [&] { return server.RefusingUrl("/file.bin"); }, "Не удалось подключиться к 127.0.0.1:"},
        {"untrusted certificate",
         [&] {
             secure.Serve("/file.bin", "secret");
             return secure.Url("/file.bin");
         },
         "Защищённое соединение с 127.0.0.1:" + std::to_string(secure.Port()) + " отклонено: его сертификат"},
    };
    for (auto const& c : cases) {
        StorageFile file = NewFile();
        std::string failure = FailureOf(Download(c.url(), file).StartAsync());
        // If the failure is shorter than the expected start, or empty, substr gives what there is
        // and the comparison fails without throwing.
        EXPECT_EQ(failure.substr(0, c.message.size()), c.message) << c.what << ": " << failure;
    }
    EXPECT_EQ(secure.RequestCount("/file.bin"), 0) << "nothing is sent over an untrusted connection";
}

TEST_F(DownloadOperationTest, FollowsRedirects)
{
    // Two hops, a permanent and a temporary one, before the address that has the body.
    server.ServeRedirect("/old", server.Url("/moved"), 301);
    server.ServeRedirect("/moved", server.Url("/new/report.pdf"), 302);
    server.Serve("/new/report.pdf", "%PDF-1.7 report", "application/pdf");
    StorageFile file = NewFile("report.pdf");

    Await(Download(server.Url("/old"), file).StartAsync());
    EXPECT_EQ(ReadFile(file.Path()), "%PDF-1.7 report");
    EXPECT_EQ(server.RequestCount("/new/report.pdf"), 1);
}

TEST_F(DownloadOperationTest, StreamsALargeBodyWhileTheMainLoopKeepsRunning)
{
    std::string body = PatternBytes(6 * 1024 * 1024);
    LoopbackServer::Response response;
    response.body = body;
    // 6 MiB in chunks of 96 KiB makes 64 chunks; 5 ms apart, they spread the transfer over some
    // 315 ms, enough for the 20 ticks of 10 ms expected below.
    response.chunkSize = 96 * 1024;
    response.chunkInterval = std::chrono::milliseconds(5);
    server.Serve("/large.bin", response);
    StorageFile file = NewFile();

    // A timer that would fall silent if anything blocked the loop.
    LoopWatch loop(std::chrono::milliseconds(10));
    auto started = Download(server.Url("/large.bin"), file).StartAsync();
    bool finished = Settle(started, std::chrono::seconds(60));
    // Stopped before the file is read back and compared, as that work blocks the loop and would
    // count as a gap.
    loop.Stop();

    ASSERT_TRUE(finished);
    // Settle only tells that the operation ended; this throws its error if it failed.
    started.GetResults();
    EXPECT_GE(loop.Ticks(), 20);
    EXPECT_LT(loop.LongestGap().count(), 500 * 1000) << "microseconds without a turn of the main loop";
    std::string written = ReadFile(file.Path());
    EXPECT_EQ(written.size(), body.size());
    EXPECT_TRUE(written == body) << "the bytes differ";
}

// The engine's HTTP/2 body stream is a path of its own (the browser keeps
// its network process on HTTP/1.1, this test process does not).
TEST_F(DownloadOperationTest, ALargeBodyFromAnHttp2ServerArrivesWhole)
{
    if (std::string why = Http2Server::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    Http2Server nginx;
    // Without this the self-made connection would be refused, as in the untrusted certificate case
    // above.
    TrustCertificateForHost(nginx.Certificate(), "127.0.0.1");
    std::string body = PatternBytes(48 * 1024 * 1024 + 4321, 7);
    nginx.Serve("large.bin", body);
    StorageFile file = NewFile();

    auto started = Download(nginx.Url("large.bin"), file).StartAsync();
    ASSERT_TRUE(Settle(started, std::chrono::seconds(240)));
    started.GetResults();
    // Guards the test itself: over HTTP/1.1 the body could arrive whole without touching the
    // HTTP/2 path.
    EXPECT_EQ(nginx.ProtocolOf("large.bin"), "HTTP/2.0");
    std::string written = ReadFile(file.Path());
    EXPECT_EQ(written.size(), body.size());
    EXPECT_TRUE(written == body) << "the bytes differ";
}

// As the browser starts: its network process speaks HTTP/1.1 to a server
// that offers HTTP/2 where the libsoup in use holds an HTTP/2 download
// whole (3.2 and 3.6 do), and HTTP/2 elsewhere.
TEST_F(DownloadOperationTest, TheBrowsersDownloadsSpeakHttp1WhereLibsoupHoldsHttp2DownloadsWhole)
{
    if (std::string why = Http2Server::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    // Must come before the download starts. Its result decides which protocol the server is
    // expected to have seen.
    bool keptOnHttp1 = platform::engine::KeepNetworkOnHttp1WhereNeeded();
    Http2Server nginx;
    TrustCertificateForHost(nginx.Certificate(), "127.0.0.1");
    std::string body = PatternBytes(1024 * 1024, 8);
    nginx.Serve("protocol.bin", body);
    StorageFile file = NewFile();

    auto started = Download(nginx.Url("protocol.bin"), file).StartAsync();
    ASSERT_TRUE(Settle(started, std::chrono::seconds(120)));
    started.GetResults();
    // The environment is shared by the whole process, so the variable must not stay set for the
    // tests that run after this one.
    g_unsetenv("SOUP_FORCE_HTTP1");
    EXPECT_EQ(nginx.ProtocolOf("protocol.bin"), keptOnHttp1 ? "HTTP/1.1" : "HTTP/2.0")
        << "libsoup " << soup_get_major_version() << "." << soup_get_minor_version();
    EXPECT_TRUE(ReadFile(file.Path()) == body) << "the bytes differ";
}

TEST_F(DownloadOperationTest, AFileReplacedByASymbolicLinkIsNotWrittenThrough)
{
    server.Serve("/file.bin", "payload");
    StorageFile file = NewFile("report.pdf");
    fs::path target = home.Path() / "precious.txt";
    WriteFile(target, "precious");
    // The file has to exist first, for the download's StorageFile; only then does a link to
    // another file take its path, before the start.
    fs::remove(file.Path());
    fs::create_symlink(target, file.Path());

    std::string failure = FailureOf(Download(server.Url("/file.bin"), file).StartAsync());
    EXPECT_NE(failure.find("его место заняла символическая ссылка"), std::string::npos) << failure;
    // The error alone is not enough: the link's target must also keep its content.
    EXPECT_EQ(ReadFile(target), "precious");
}

TEST_F(DownloadOperationTest, OnlyHttpAddressesAndRealFilesCanBeDownloaded)
{
    StorageFile file = NewFile();
    // No StartAsync in these three: the refusal comes while the download is being created.
    EXPECT_THROW(Download("ftp://127.0.0.1/file.bin", file), platform::foundation::InvalidArgumentError);
    EXPECT_THROW(Download("file:///etc/passwd", file), platform::foundation::InvalidArgumentError);
    EXPECT_THROW(Download(server.Url("/file.bin"), nullptr), platform::foundation::InvalidArgumentError);
}

} // namespace
