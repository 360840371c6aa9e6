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
#include "support/Widgets.h"

#include "platform/PackageIdentity.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sqlite3.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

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

// Whether any process holds a file below `folder` open.
bool AnyProcessHoldsFilesIn(fs::path const& folder)
{
    std::error_code error;
    for (auto const& process : fs::directory_iterator("/proc", error)) {
        std::error_code unreadable;
        for (auto const& fd : fs::directory_iterator(process.path() / "fd", unreadable)) {
            std::error_code gone;
            fs::path file = fs::read_symlink(fd.path(), gone);
            if (!gone && file.native().starts_with(folder.native() + "/"))
                return true;
        }
    }
    return false;
}

// One run of the real program in `home`, its home page on `site`. What it
// says on stderr is kept in a file, read once it has ended.
class ProgramRun {
public:
    ProgramRun(ProgramHome const& home, LoopbackServer const& site)
        : _home(home.Root()), _messages(home.Root() / "stderr.txt")
    {
        // The launcher writes over the file of a run before without
        // truncating it.
        fs::remove(_messages);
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

    // Ends it as the session's end does (SIGTERM), and waits for it and
    // for the engine's processes, which hold the site data a moment longer.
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
        EXPECT_TRUE(PumpUntil([&] { return !AnyProcessHoldsFilesIn(_home); }, 60s))
            << "the engine's processes still hold the site data";
    }

    // What it wrote on stderr; complete once it has stopped.
    std::string Messages() const { return ReadFile(_messages); }

private:
    fs::path _home;
    fs::path _messages;
    GObjectPtr<GSubprocess> _process;
};

// A page of the site, never from the cache, that sets the lasting cookie
// when asked to.
Response SitePage(std::string const& body, bool setsCookie)
{
    Response page;
    page.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    if (setsCookie)
        page.headers.emplace_back("Set-Cookie", std::string(LastingCookie) + "; Max-Age=86400; Path=/");
    page.body = HtmlPage("Сайт", body);
    return page;
}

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
    return SitePage("<script src=\"/kept.js\"></script><script>" + script + "</script>", setsCookie);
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

// The home page of run `run` that tries each of the engine's stores: it
// reports at /report/RUN/WHAT what it finds there (the lasting cookie, local
// storage, an IndexedDB record, a service worker's registration), then
// stores its own, and reports /report/RUN/done.
Response StoresPage(int run, bool setsCookie)
{
    std::string const report = "'/report/" + std::to_string(run) + "/' + ";
    std::string script = "(async () => {"
                         "  const report = what => fetch(" +
                         report +
                         "what);"
                         "  await report('cookie-' + (await fetch('/needs-cookie')).status);"
                         "  await report('storage-' + (localStorage.getItem('visit') || 'none'));"
                         "  localStorage.setItem('visit', 'kept');"
                         "  const record = await new Promise(done => {"
                         "    const open = indexedDB.open('site', 1);"
                         "    open.onupgradeneeded = () => open.result.createObjectStore('records');"
                         "    open.onerror = () => done('error');"
                         "    open.onsuccess = () => {"
                         "      const writing = open.result.transaction('records', 'readwrite');"
                         "      const read = writing.objectStore('records').get('visit');"
                         "      read.onerror = () => done('error');"
                         "      read.onsuccess = () => {"
                         "        writing.objectStore('records').put('kept', 'visit');"
                         "        writing.oncomplete = () => done(read.result || 'none');"
                         "      };"
                         "    };"
                         "  });"
                         "  await report('idb-' + record);"
                         "  await report('worker-' + (await navigator.serviceWorker.getRegistrations()).length);"
                         "  await navigator.serviceWorker.register('/worker.js');"
                         "  await report('done');"
                         "})();";
    return SitePage("<script>" + script + "</script>", setsCookie);
}

// Every SQLite database below `folder`, by its header.
std::vector<fs::path> Databases(fs::path const& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (auto const& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && ReadFile(entry.path()).starts_with(std::string("SQLite format 3", 16)))
            found.push_back(entry.path());
    return found;
}

// Whether SQLite reads `path` as a database with tables in it.
bool HoldsTables(fs::path const& path)
{
    sqlite3* database = nullptr;
    int answer = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owned(database, &sqlite3_close);
    int tables = 0;
    // The engine's network process may outlive the program for a moment.
    sqlite3_busy_timeout(database, 30000);
    if (answer == SQLITE_OK)
        answer = sqlite3_exec(
            database, "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
            [](void* count, int, char** values, char**) {
                *static_cast<int*>(count) = values[0] ? std::atoi(values[0]) : 0;
                return 0;
            },
            &tables, nullptr);
    return answer == SQLITE_OK && tables > 0;
}

// What SQLite cannot read: its header, then garbage.
void Corrupt(fs::path const& database)
{
    std::string garbage(std::string("SQLite format 3", 16));
    for (int at = 0; garbage.size() < 8192; ++at)
        garbage += char(at * 131 % 251);
    WriteFile(database, garbage);
    for (char const* companion : {"-wal", "-shm", "-journal"})
        fs::remove(database.string() + companion);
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
        Response worker;
        worker.headers = {{"Content-Type", "text/javascript"}};
        worker.body = "self.addEventListener('fetch', () => {});";
        _site.Serve("/worker.js", worker);
    }

    // Runs `program` until its page of run `run` reports done.
    bool RunUntilDone(ProgramRun& program, int run)
    {
        return program &&
               PumpUntil([&] { return _site.RequestCount("/report/" + std::to_string(run) + "/done") > 0; }, 90s);
    }

    bool Reported(int run, std::string const& what) const
    {
        return _site.RequestCount("/report/" + std::to_string(run) + "/" + what) > 0;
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
    EXPECT_EQ(second.Messages().find("cannot be read"), std::string::npos) << second.Messages();
}

// Each of the engine's stores (every SQLite database it made here) that
// SQLite cannot read is moved aside at start, saying so once on stderr, and
// the fresh one the engine makes keeps what the next page stores there
// across a restart.
TEST_F(SiteDataTest, AStoreThatCannotBeReadIsMovedAsideAndAFreshOneLasts)
{
    struct {
        char const* kind;
        char const* file; // how the engine names it
        char const* keptReport;
    } const rows[] = {
        {"cookies", "cookies.sqlite", "cookie-200"},
        {"local storage", "localstorage.sqlite3", "storage-kept"},
        {"IndexedDB", "IndexedDB.sqlite3", "idb-kept"},
        {"service worker registrations", "ServiceWorkerRegistrations-", "worker-1"},
        {"HSTS", "hsts-storage.sqlite", nullptr},
    };
    ProgramHome home;
    {
        _site.Serve("/", StoresPage(1, true));
        ProgramRun first(home, _site);
        ASSERT_TRUE(RunUntilDone(first, 1));
        first.Stop();
    }
    std::vector<fs::path> databases = Databases(home.SiteData());
    for (fs::path const& database : Databases(home.SiteCache()))
        databases.push_back(database);
    std::vector<fs::path> stores(std::size(rows));
    for (fs::path const& database : databases) {
        // The browser's own records, which it opens itself (RecordsStoreTests).
        if (database.filename() == "records.sqlite")
            continue;
        std::size_t row = 0;
        while (row < std::size(rows) && !database.filename().string().starts_with(rows[row].file))
            ++row;
        ASSERT_LT(row, std::size(rows)) << "a store of a kind nobody checks: " << database;
        ASSERT_TRUE(stores[row].empty()) << "a second store of " << rows[row].kind << ": " << database;
        stores[row] = database;
        Corrupt(database);
    }

    _site.Serve("/", StoresPage(2, true));
    ProgramRun second(home, _site);
    ASSERT_TRUE(RunUntilDone(second, 2));
    second.Stop();
    std::string const messages = second.Messages();
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        SCOPED_TRACE(rows[row].kind);
        ASSERT_FALSE(stores[row].empty()) << "the engine made no such store";
        std::string const said = stores[row].string() + " cannot be read";
        std::size_t at = messages.find(said);
        EXPECT_NE(at, std::string::npos) << messages;
        EXPECT_EQ(messages.find(said, at + 1), std::string::npos) << messages;
        EXPECT_TRUE(fs::is_regular_file(stores[row].string() + ".unreadable"));
        EXPECT_TRUE(HoldsTables(stores[row])) << "no fresh store";
    }

    _site.Serve("/", StoresPage(3, false));
    ProgramRun third(home, _site);
    ASSERT_TRUE(RunUntilDone(third, 3));
    third.Stop();
    for (auto const& row : rows) {
        SCOPED_TRACE(row.kind);
        if (row.keptReport) {
            EXPECT_TRUE(Reported(3, row.keptReport));
        }
    }
    EXPECT_EQ(third.Messages().find("cannot be read"), std::string::npos) << third.Messages();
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

    // The same response, at an address of its own at the top.
    WebViewOf(0).Navigate(platform::foundation::Uri(Home().Url("/sets-cookie?at-top")));
    // The cookie rule is what is tested here, not the load.
    ASSERT_TRUE(
        WaitForTitleAskingAgainOnStall(0, "печенье", platform::foundation::Uri(Home().Url("/sets-cookie?at-top"))))
        << TitleOf(0) << ", " << Home().RequestCount("/sets-cookie") << " requests";
    WebViewOf(0).Navigate(platform::foundation::Uri(Home().Url("/check/2")));
    EXPECT_EQ(reported(2), 200);
}

} // namespace
} // namespace quorvi::test
