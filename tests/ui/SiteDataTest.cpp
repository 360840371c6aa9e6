// What a site stores outlives the program: the real program is started twice
// with one private home against a loopback site that records what it
// received. A test process holds one browsing session for as long as it
// runs, so only another process can show what the next run finds.

#include "support/BrowserFixture.h"
#include "support/Files.h"
#include "support/HtmlPage.h"
#include "support/IsolatedDesktop.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"
#include "support/RunProgram.h"

#include "platform/PackageIdentity.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
using platform::foundation::GErrorOut;
using platform::foundation::GObjectPtr;
using Response = LoopbackServer::Response;
using namespace std::chrono_literals;

constexpr char SystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";
// Runs "$3..." with the file "$1" mounted over "$2".
constexpr char TrustingWrapper[] = "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"";
constexpr char LastingCookie[] = "lasting=yes";
constexpr char CachedBody[] = "var keptFromCache = true;";

// The home page is https: the program trusts the site's certificate when
// it runs inside a mount namespace of its own in which that certificate is
// the system's bundle. Only root may make one.
bool CanTrustTheSite()
{
    static bool const can =
        geteuid() == 0 && fs::exists(SystemBundle) &&
        RunProgram({"unshare", "--mount", "--", "sh", "-c", std::string("mount --bind /dev/null ") + SystemBundle});
    return can;
}

// HOME and the XDG folders of the program's runs, apart from the test
// process's own and from any other test's.
class ProgramHome {
public:
    ProgramHome()
    {
        static int made = 0;
        _root = IsolatedDesktop::Root() / "site-data" / std::to_string(++made);
        fs::remove_all(_root);
        for (char const* folder : {"home", "config", "data", "cache", "state"})
            fs::create_directories(_root / folder);
    }
    ~ProgramHome()
    {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    ProgramHome(ProgramHome const&) = delete;
    ProgramHome& operator=(ProgramHome const&) = delete;

    fs::path const& Root() const { return _root; }
    fs::path SiteData() const { return _root / "data" / platform::package::Id; }
    fs::path SiteCache() const { return _root / "cache" / platform::package::Id; }

private:
    fs::path _root;
};

// One run of the real program in `home`, its home page on `site`. What it
// says on stderr is kept in a file, read once it has ended.
class ProgramRun {
public:
    ProgramRun(ProgramHome const& home, LoopbackServer const& site) : _messages(home.Root() / "stderr.txt")
    {
        fs::path certificate = home.Root() / "site.pem";
        gchar* pem = nullptr;
        g_object_get(site.Certificate(), "certificate-pem", &pem, nullptr);
        WriteFile(certificate, pem ? pem : "");
        g_free(pem);

        auto launcher = GObjectPtr<GSubprocessLauncher>::Adopt(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE));
        for (auto [variable, folder] : {std::pair{"HOME", "home"},
                                        {"XDG_CONFIG_HOME", "config"},
                                        {"XDG_DATA_HOME", "data"},
                                        {"XDG_CACHE_HOME", "cache"},
                                        {"XDG_STATE_HOME", "state"}})
            g_subprocess_launcher_setenv(launcher.get(), variable, (home.Root() / folder).c_str(), TRUE);
        std::string host = "127.0.0.1:" + std::to_string(site.Port());
        g_subprocess_launcher_setenv(launcher.get(), "QUORVI_SEARCH_HOST", host.c_str(), TRUE);
        g_subprocess_launcher_set_stderr_file_path(launcher.get(), _messages.c_str());
        // Every step of the wrapper execs: its process is the program's.
        std::vector<std::string> argv = {"unshare", "--mount", "--", "sh", "-c", TrustingWrapper, "sh"};
        argv.insert(argv.end(), {certificate, SystemBundle, QUORVI_BROWSER_PATH});
        auto pointers = ArgvPointers(argv);
        GErrorOut error;
        _process =
            GObjectPtr<GSubprocess>::Adopt(g_subprocess_launcher_spawnv(launcher.get(), pointers.data(), error.get()));
        EXPECT_TRUE(_process) << error.Message();
    }
    ~ProgramRun() { Stop(); }
    ProgramRun(ProgramRun const&) = delete;
    ProgramRun& operator=(ProgramRun const&) = delete;

    explicit operator bool() const { return bool(_process); }

    // Ends it as the session's end does (SIGTERM), and waits for it.
    void Stop()
    {
        if (!_process || !g_subprocess_get_identifier(_process.get()))
            return;
        g_subprocess_send_signal(_process.get(), SIGTERM);
        if (!PumpUntilExited(_process.get(), 60s)) {
            ADD_FAILURE() << "the program did not end on SIGTERM";
            g_subprocess_force_exit(_process.get());
        }
        g_subprocess_wait(_process.get(), nullptr, nullptr);
    }

    // What it wrote on stderr; complete once it has stopped.
    std::string Messages() const { return ReadFile(_messages); }

private:
    fs::path _messages;
    GObjectPtr<GSubprocess> _process;
};

// The home page of run `run`: it reads and writes local storage, loads a
// script the cache may keep, asks for a page that needs the lasting cookie,
// and reports what it found at /report/RUN/storage-WHAT/cookie-STATUS.
Response HomePage(int run, bool setsCookie)
{
    std::string script = "var before = localStorage.getItem('visit') || 'none';"
                         "localStorage.setItem('visit', 'kept');"
                         "fetch('/needs-cookie').then(function (answer) {"
                         "  fetch('/report/" +
                         std::to_string(run) +
                         "/storage-' + before + '/cookie-' + answer.status);"
                         "});";
    Response page;
    page.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    if (setsCookie)
        page.headers.emplace_back("Set-Cookie", std::string(LastingCookie) + "; Max-Age=86400; Path=/");
    page.body = HtmlPage("Сайт", "<script src=\"/kept.js\"></script><script>" + script + "</script>");
    return page;
}

// Which report run `run` sent, or "" while it has sent none.
std::string ReportOf(LoopbackServer const& site, int run)
{
    for (char const* storage : {"none", "kept"})
        for (char const* cookie : {"200", "403"}) {
            std::string path = "/report/" + std::to_string(run) + "/storage-" + storage + "/cookie-" + cookie;
            if (site.RequestCount(path) > 0)
                return path;
        }
    return "";
}

// Whether the engine has written the cached script into `folder`: it does
// so a moment after the load, and a run that ends sooner keeps nothing.
bool HoldsCachedScript(fs::path const& folder, LoopbackServer const& site)
{
    std::error_code error;
    for (auto const& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file())
            continue;
        std::string content = ReadFile(entry.path());
        if (content.find(site.Url("/kept.js")) != std::string::npos && content.find(CachedBody) != std::string::npos)
            return true;
    }
    return false;
}

class SiteDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTrustTheSite())
            GTEST_SKIP() << "needs root, to trust the loopback certificate inside a private mount namespace";
        Response script;
        script.headers = {{"Content-Type", "text/javascript"}, {"Cache-Control", "max-age=86400"}};
        script.body = CachedBody;
        _site.Serve("/kept.js", script);
        Response needsCookie;
        needsCookie.headers = {{"Content-Type", "text/plain"}};
        needsCookie.body = "ok";
        needsCookie.requiredCookie = LastingCookie;
        _site.Serve("/needs-cookie", needsCookie);
    }

    // Waits for the report of run `run`, which `program` loads.
    std::string RunUntilReport(ProgramRun& program, int run)
    {
        if (!program)
            return "";
        PumpUntil([&] { return !ReportOf(_site, run).empty(); }, 90s);
        return ReportOf(_site, run);
    }

    LoopbackServer _site{LoopbackServer::Security::SelfSignedTls};
};

TEST_F(SiteDataTest, TheNextRunSendsTheLastingCookieFindsLocalStorageAndTakesTheScriptFromTheCache)
{
    ProgramHome home;
    {
        _site.Serve("/", HomePage(1, true));
        ProgramRun first(home, _site);
        ASSERT_EQ(RunUntilReport(first, 1), "/report/1/storage-none/cookie-200");
        EXPECT_TRUE(PumpUntil([&] { return HoldsCachedScript(home.SiteCache(), _site); }, 60s));
        first.Stop();
    }
    EXPECT_EQ(_site.RequestCount("/kept.js"), 1);
    EXPECT_TRUE(fs::is_regular_file(home.SiteData() / "cookies.sqlite"));

    // This time the page sets no cookie: the one it needs is the first run's.
    _site.Serve("/", HomePage(2, false));
    ProgramRun second(home, _site);
    EXPECT_EQ(RunUntilReport(second, 2), "/report/2/storage-kept/cookie-200");
    EXPECT_EQ(_site.RequestCount("/kept.js"), 1);
    second.Stop();
    EXPECT_EQ(second.Messages().find("site data cannot be kept"), std::string::npos) << second.Messages();
}

TEST_F(SiteDataTest, AnUnusableDataFolderLeavesTheRunInMemoryAndSaysWhyOnce)
{
    ProgramHome home;
    WriteFile(home.SiteData(), "not a folder");
    _site.Serve("/", HomePage(1, true));
    ProgramRun program(home, _site);
    // The page works as before, its cookie kept for the run.
    EXPECT_EQ(RunUntilReport(program, 1), "/report/1/storage-none/cookie-200");
    program.Stop();

    std::string messages = program.Messages();
    std::string said = "site data cannot be kept in " + home.SiteData().string();
    std::size_t at = messages.find(said);
    EXPECT_NE(at, std::string::npos) << messages;
    EXPECT_EQ(messages.find(said, at + 1), std::string::npos) << messages;
    EXPECT_EQ(ReadFile(home.SiteData()), "not a folder");
}

// In the test process's own session: a page on http://localhost frames one
// of the https home server on 127.0.0.1, another site.
using ThirdPartyCookieTest = BrowserTest;

TEST_F(ThirdPartyCookieTest, AFrameFromAnotherSiteSetsNoCookieAndTheSameResponseAtTheTopDoes)
{
    Response setsCookie;
    setsCookie.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Set-Cookie", "framed=yes; Path=/"}};
    setsCookie.body = HtmlPage("печенье", "");
    Home().Serve("/sets-cookie", setsCookie);
    Response needsCookie;
    needsCookie.body = "ok";
    needsCookie.requiredCookie = "framed=yes";
    Home().Serve("/needs-cookie", needsCookie);
    for (int check : {1, 2})
        Home().Serve("/check/" + std::to_string(check),
                     HtmlPage("проверка", "<script>fetch('/needs-cookie').then(function (answer) {"
                                          "  fetch('/report/" +
                                              std::to_string(check) + "/cookie-' + answer.status); });</script>"),
                     "text/html; charset=utf-8");
    auto reported = [&](int check) {
        std::string prefix = "/report/" + std::to_string(check) + "/cookie-";
        PumpUntil([&] { return Home().RequestCount(prefix + "200") + Home().RequestCount(prefix + "403") > 0; });
        return Home().RequestCount(prefix + "200") > 0 ? 200 : Home().RequestCount(prefix + "403") > 0 ? 403 : 0;
    };
    Site().Serve("/framing",
                 HtmlPage("рамка", "<iframe src=\"" + Home().Url("/sets-cookie") +
                                       "\" onload=\"fetch('/frame-loaded')\"></iframe>"),
                 "text/html; charset=utf-8");
    std::string framing = "http://localhost:" + std::to_string(Site().Port()) + "/framing";

    WebViewOf(0).Navigate(platform::foundation::Uri(framing));
    ASSERT_TRUE(PumpUntil([&] { return Site().RequestCount("/frame-loaded") > 0; }));
    ASSERT_EQ(Home().RequestCount("/sets-cookie"), 1);
    WebViewOf(0).Navigate(platform::foundation::Uri(Home().Url("/check/1")));
    EXPECT_EQ(reported(1), 403);

    WebViewOf(0).Navigate(platform::foundation::Uri(Home().Url("/sets-cookie")));
    ASSERT_TRUE(WaitForTitle(0, "печенье"));
    WebViewOf(0).Navigate(platform::foundation::Uri(Home().Url("/check/2")));
    EXPECT_EQ(reported(2), 200);
}

} // namespace
} // namespace quorvi::test
