/*
 * Drives downloads from start to finish: a loopback site serves scripted responses, a tab or a
 * direct call starts a run, and the test then follows the panel, the dialog and the files that
 * land in the Downloads folder. The fixture counts runs started and dialogs dismissed, and expects
 * the two counts to match at the end, so a test that starts a run must also dismiss its dialog.
 * New files are found by comparing the folder's names with an earlier snapshot. Fields of the
 * served response decide how a transfer is slowed, cut or held open. Later tests alter the
 * surroundings instead, with private mounts, a folder set aside or a killed network process, and
 * several of them end with one more download to show that the browser goes on.
 */
#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/Files.h"
#include "support/HtmlPage.h"
#include "support/IsolatedDesktop.h"
#include "support/OlderToolkitCalls.h"
#include "support/PageQuestionDriver.h"
#include "support/PatternBytes.h"
#include "support/PlatformHooks.h"
#include "support/PrivateMounts.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include "platform/transfer/EngineDownload.h"
#include "platform/ui/StackPanel.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace foundation = platform::foundation;
using foundation::Uri;
using Response = LoopbackServer::Response;
using namespace std::chrono_literals;

// The default type is one the view hands over as a download instead of showing. Tests take this
// response as a base and then set a status, headers, a cut or a pace on it.
Response Served(std::string body, std::string contentType = "application/zip")
{
    Response response;
    response.headers = {{"Content-Type", std::move(contentType)}};
    response.body = std::move(body);
    return response;
}

// Sent in 1 KiB pieces every 50 ms: 20 KiB a second.
Response Slow(std::string body, std::chrono::milliseconds interval = 50ms)
{
    Response response = Served(std::move(body));
    response.chunkSize = 1024;
    response.chunkInterval = interval;
    return response;
}

// Compresses `text` in one call. The buffer has 1024 bytes to spare because gzip adds a header, a
// trailer and some block overhead to data that does not shrink: 40 KiB of text gets a buffer of
// 41984 bytes.
std::string Gzipped(std::string const& text)
{
    GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, -1);
    std::string out(text.size() + 1024, '\0');
    gsize read = 0, written = 0;
    // The flag says that no input follows, so the converter also writes the end of the gzip
    // stream; `written` is then the compressed length.
    g_converter_convert(G_CONVERTER(compressor), text.data(), text.size(), out.data(), out.size(),
                        G_CONVERTER_INPUT_AT_END, &read, &written, nullptr);
    g_object_unref(compressor);
    // Cuts off the unused zero bytes. The length has to be the true one, since a test cuts the
    // transfer at half of it.
    out.resize(written);
    return out;
}

// A page whose script runs `script` once it has loaded.
std::string PageRunning(std::string const& script)
{
    // Waiting for the load event means that `document.body` exists when the script appends a link
    // to it. The script goes into the page as it stands, so it must not contain a closing script
    // tag.
    return HtmlPage("страница", "<script>addEventListener('load', () => {" + script + "});</script>");
}

// A script that follows a link to `href` whose download attribute is `name`.
std::string DownloadLinkScript(std::string const& href, std::string const& name = "")
{
    // `href` is a JavaScript expression, so a plain address comes with its own quotes, as in
    // `'/files/one.txt'`, while a call such as `URL.createObjectURL(made)` works too. `name` is
    // put between single quotes and must hold none. The braces keep `a` local, so one page can use
    // the script twice. An empty name still sets the attribute, which is enough to make the link a
    // download.
    return "{ const a = document.createElement('a'); a.href = " + href + "; a.download = '" + name +
           "'; document.body.appendChild(a); a.click(); }";
}

// The process that holds the folder's lock, or 0: another one's is a staging
// folder of another test's download in flight, in the runtime folder all
// tests share.
long LockHolder(fs::path const& folder)
{
    struct stat status = {};
    // A folder that vanished after it was listed counts as held by none.
    if (::stat(folder.c_str(), &status) != 0)
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF": pid, then the
    // device (hexadecimal major and minor) and the inode.
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, file;
        long pid = 0;
        // A process waiting for a lock is listed with "->" after the number. That shifts the
        // fields by one, the pid then fails to parse and the line is skipped, so just the holders
        // are matched.
        if (!(fields >> number >> kind >> mode >> access >> pid >> file) || kind != "FLOCK")
            continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // The device is compared as well as the inode, because inode numbers are unique only
        // within one file system. "fd:01:5678" reads as major 253, minor 1 and inode 5678.
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 && inode == status.st_ino &&
            major == ::major(status.st_dev) && minor == ::minor(status.st_dev))
            return pid;
    }
    return 0;
}

// The staging folders in the runtime folder that no other process holds.
std::vector<fs::path> StagingFoldersNotHeldElsewhere()
{
    std::vector<fs::path> left;
    // With an error code, a runtime folder that cannot be opened yields an empty range instead of
    // an exception.
    std::error_code missing;
    for (auto const& entry : fs::directory_iterator(g_get_user_runtime_dir(), missing))
        if (entry.path().filename().string().rfind("quorvi-download-", 0) == 0) {
            long holder = LockHolder(entry.path());
            // This process's own pid counts as left over too: it means that a download here still
            // holds its folder.
            if (holder == 0 || holder == ::getpid())
                left.push_back(entry.path());
        }
    return left;
}

// This process's staging folders that are still there, each with whether
// this process still holds it (a download it still runs) and what is in it.
// Another test's folder is unlocked only for a moment, as it is made or
// removed: one of ours that was left stays.
std::vector<std::string> LeftoverStaging()
{
    // Removal may trail the dialog a little, so it gets up to 3 seconds. The result is not needed,
    // since the scan below finds whatever remains.
    PumpUntil([] { return StagingFoldersNotHeldElsewhere().empty(); }, 3s);
    std::vector<std::string> left;
    for (fs::path const& folder : StagingFoldersNotHeldElsewhere()) {
        // The answer is made of strings so that a failed comparison with an empty list prints the
        // lock's state and the folder's contents, not just a path.
        std::string described = folder.string() + (LockHolder(folder) ? " (held here:" : " (held by none:");
        std::error_code gone;
        for (auto const& entry : fs::directory_iterator(folder, gone))
            described += " " + entry.path().filename().string();
        left.push_back(described + ")");
    }
    return left;
}

// The Downloads folder moved away while this lives, and put back after;
// whatever stood in its place meanwhile goes.
class DownloadsFolderSetAside {
public:
    // The new name is in the same parent folder, so moving the folder there and back is a plain
    // rename with nothing copied.
    DownloadsFolderSetAside() : _folder(DownloadsFolder()), _aside(_folder.string() + ".set-aside")
    {
        std::error_code missing;
        fs::rename(_folder, _aside, missing);
        // When there was nothing to move, the rename fails and `_had` stays false; the destructor
        // then just clears the place.
        _had = !missing;
    }
    ~DownloadsFolderSetAside()
    {
        // Error codes keep the destructor from throwing. The removal has to come first: a
        // directory cannot be renamed onto a plain file or onto a folder with something in it, and
        // tests leave both there.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
        if (_had)
            fs::rename(_aside, _folder, ignored);
    }
    // A copy would clear the folder a second time, after the first destructor had already put it
    // back.
    DownloadsFolderSetAside(DownloadsFolderSetAside const&) = delete;
    DownloadsFolderSetAside& operator=(DownloadsFolderSetAside const&) = delete;

private:
    // `_aside` is computed from `_folder`, and members are initialised in the order they are
    // declared, so `_folder` must stay first.
    fs::path _folder;
    fs::path _aside;
    bool _had = false;
};

// A tmpfs with `options` over the Downloads folder, in the private namespace.
std::string MountOverDownloads(std::string const& options)
{
    // Returns an empty string on success and otherwise the reason, which callers pass to
    // GTEST_SKIP. Call it after QUORVI_RUN_IN_PRIVATE_MOUNTS.
    return MountTmpfs(DownloadsFolder().string(), options);
}

// A small tmpfs over the user's runtime folder, where downloads are staged,
// in the private namespace: full to the last byte, or read-only. What the
// browser keeps there already stays reachable through binds: its sandbox
// starts each web process with sockets there.
std::string MountOverRuntime(bool readOnly)
{
    std::string const runtime = g_get_user_runtime_dir();
    // Opened before the mount. Afterwards the path leads to the new tmpfs, and the old contents
    // are reached through this descriptor.
    int original = ::open(runtime.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (original < 0)
        return "cannot open the runtime folder: " + std::string(std::strerror(errno));
    // The list is taken in full now, because once the tmpfs is mounted the same path shows an
    // empty folder.
    std::vector<fs::directory_entry> const kept{fs::directory_iterator(runtime), fs::directory_iterator()};
    std::string problem;
    if (::mount("quorvi-test", runtime.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
        problem = "cannot mount a tmpfs over the runtime folder: " + std::string(std::strerror(errno));
    for (auto const& entry : kept) {
        fs::path const name = entry.path().filename();
        fs::path const place = fs::path(runtime) / name;
        // Goes through the descriptor to the entry in the covered folder, e.g.
        // "/proc/self/fd/7/bus" for an entry named "bus" when the descriptor is 7.
        std::string const source = "/proc/self/fd/" + std::to_string(original) + "/" + name.string();
        // A bind mount needs a target of the matching kind: a directory for a directory, and a
        // file for anything else, sockets included.
        if (entry.is_directory())
            fs::create_directory(place);
        else
            WriteFile(place, "");
        // MS_REC brings along mounts nested below the entry. After the first problem no further
        // binds are tried, so the message returned is that of the first failure.
        if (problem.empty() && ::mount(source.c_str(), place.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            problem = "cannot keep " + name.string() + " in the runtime folder: " + std::strerror(errno);
    }
    ::close(original);
    // This comes after the binds, since their mount points could not be made on a read-only file
    // system. A remount replaces the old flags, so MS_NOSUID and MS_NODEV are given again.
    if (problem.empty() && readOnly &&
        ::mount(nullptr, runtime.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
        problem = "cannot make the runtime folder read-only: " + std::string(std::strerror(errno));
    if (problem.empty() && !readOnly) {
        FILE* filler = std::fopen((runtime + "/filler").c_str(), "w");
        std::string const block(4096, 'f');
        // Flushing after each block brings the lack of space to light at that block and not at
        // some later one. The loop ends at the first write that fails, after at most 16 blocks of
        // 4096 bytes in the 64 KiB mount.
        while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0)
            ;
        if (filler)
            std::fclose(filler);
    }
    return problem;
}

// The engine's network process: a child of this process, since the browser
// runs in it. 0 when there is none.
pid_t NetworkProcess()
{
    // A stat line reads "pid (name) state parent ...", with the name cut to 15 characters by the
    // kernel, hence the shortened one searched for. A name may itself contain a parenthesis, so
    // the last one marks its end. From there, 4 characters on, past ") S ", the parent's pid
    // begins.
    for (auto const& entry : fs::directory_iterator("/proc")) {
        std::string stat = ReadFile(entry.path() / "stat");
        std::size_t nameEnd = stat.rfind(')');
        if (stat.find(" (WebKitNetworkPr) ") != std::string::npos && std::atoi(stat.c_str() + nameEnd + 4) == getpid())
            return std::atoi(entry.path().filename().c_str());
    }
    return 0;
}

// The stall limit changed while this lives.
class StallLimitSetTo {
public:
    // The limit is a static shared by all downloads, so it changes for every one of them while
    // this lives. The destructor puts the old value back however the test is left, an early return
    // from an ASSERT included.
    explicit StallLimitSetTo(std::chrono::milliseconds limit) { EngineDownload::StallLimit = limit; }
    ~StallLimitSetTo() { EngineDownload::StallLimit = _saved; }
    StallLimitSetTo(StallLimitSetTo const&) = delete;
    StallLimitSetTo& operator=(StallLimitSetTo const&) = delete;

private:
    using EngineDownload = platform::transfer::detail::EngineDownload;
    // The initialiser runs before the constructor's body, so it still reads the old limit.
    std::chrono::milliseconds _saved = EngineDownload::StallLimit;
};

// The dialog gives the name derived from the address, not the one on disk: a file stored as
// "report final (2).zip" is still announced as "report final.zip".
std::string CompletionText(std::string const& filename)
{
    return "Файл " + filename + " успешно скачан.\nХотите открыть его?";
}

// Keeps the books for each test. A run is counted in `_runs` by the view's event or by
// StartDownload, and in `_ended` by Dismiss. A test with one download therefore ends at 1 and 1; a
// run left without its dialog closed makes TearDown report a failure.
class DownloadTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // The page clicks its own link as soon as it is parsed. The link points at plain text,
        // which a view could show, so it is the download attribute that turns it into a download.
        Site().Serve("/pages/download-link",
                     HtmlPage("ссылка", "<a id=\"link\" href=\"/files/notes.txt\" download>notes</a>"
                                        "<script>document.getElementById('link').click();</script>"),
                     "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        ASSERT_TRUE(IsolatedDesktop::Problem().empty()) << IsolatedDesktop::Problem();
        BrowserTest::SetUp();
        // Taken before any download of this test, so whatever already stood in the folder is
        // neither reported by NewFiles nor deleted by TearDown.
        _before = DownloadedNames();
        IsolatedDesktop::ForgetLaunches();
        // The first tab has to finish its home page first; otherwise a test's own navigation would
        // compete with that load.
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    void TearDown() override
    {
        EXPECT_EQ(_ended, _runs) << "every run has ended, its dialog closed";
        // Only after a failure is anything still open or running here: no
        // run may outlive the page, so let each reach its dialog and close it.
        DestroyAppChoosers();
        // Closes the dialogs one after another as the remaining runs reach them. Adding
        // `!dialog->IsOpen()` counts 1 just when the dialog is gone already; one that is still
        // open is found again on the next turn. A run still receiving its body gets up to 30
        // seconds.
        PumpUntil(
            [&] {
                if (auto dialog = MessageDialogDriver::Find()) {
                    dialog->Close();
                    _ended += !dialog->IsOpen();
                }
                return _ended >= _runs;
            },
            30s);
        PumpPending();
        // Done after the runs have had their chance to end, so that no run is still writing to a
        // file being removed.
        for (auto const& name : NewFiles())
            fs::remove(DownloadsFolder() / name);
        BrowserTest::TearDown();
    }

    // The files that appeared in the Downloads folder during this test.
    std::vector<std::string> NewFiles() const
    {
        // The names come in the sorted order of the set. A space sorts before a dot, so "report
        // final (2).zip" stands ahead of "report final.zip" in the lists that tests expect.
        std::vector<std::string> added;
        for (auto const& name : DownloadedNames())
            if (!_before.count(name))
                added.push_back(name);
        return added;
    }

    // Starts a download the way a person would, by sending the tab to an address. The run is
    // counted when the view reports content it cannot show, so a navigation that ends in an
    // ordinary page adds nothing to `_runs`.
    void Download(uint32_t tab, std::string const& path)
    {
        ui::WebView view = WebViewOf(tab);
        // A view gets a single counting handler, however often the test uses it. A second one
        // would count every event twice and leave `_runs` ahead of `_ended`.
        if (std::none_of(_watched.begin(), _watched.end(),
                         [&](auto const& watched) { return watched.get() == view; })) {
            view.UnviewableContentIdentified([this](ui::WebView const&, auto const&) { ++_runs; });
            _watched.emplace_back(view);
        }
        view.Navigate(Uri(Site().Url(path)));
    }

    // Bypasses the view, so there is no event to count and the run is counted here. The address is
    // parsed into a new Uri on each call.
    foundation::IAsyncAction StartDownload(std::string const& address)
    {
        ++_runs;
        return Page().StartDownload(Uri(address));
    }

    // Asks both the panel's own property and the widget: the property can say visible while the
    // widget is not mapped on the screen.
    bool PanelShown() const
    {
        GtkWidget* panel = WidgetOf(Page().DownloadPanel);
        return Page().DownloadPanel.Visibility() == ui::Visibility::Visible && gtk_widget_get_mapped(panel);
    }

    // The label keeps its text after a run ends, so it tells which run named itself last and not
    // that one is still going. Use PanelShown for that.
    std::string ShownName() const { return gtk_label_get_text(GTK_LABEL(WidgetOf(Page().DownloadFileName))); }

    // `dialog` is empty when the wait timed out, so tests assert it before use; `panelShownWithIt`
    // matters only when a dialog was found.
    struct Ending {
        std::optional<MessageDialogDriver> dialog;
        bool panelShownWithIt = false;
    };

    // The run that began when the folder held `before` ended in the
    // completion dialog for `filename`, the panel named it, and the folder
    // gained that one file, holding `body`. Leaves the dialog open.
    void ExpectSavedOnceAs(Ending const& ending, std::string const& filename, std::string const& body,
                           std::set<std::string> const& before) const
    {
        // An ASSERT here leaves just this helper and not the test. Callers therefore assert the
        // dialog once more before they dereference it.
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        EXPECT_EQ(ending.dialog->Content(), CompletionText(filename));
        EXPECT_EQ(ShownName(), filename);
        std::set<std::string> after = DownloadedNames();
        // Taking away the earlier names leaves what the run added. Comparing that with a set of
        // one name also catches a stray second file.
        for (auto const& name : before)
            after.erase(name);
        EXPECT_EQ(after, std::set<std::string>{filename});
        // EXPECT_TRUE on a comparison, not EXPECT_EQ, keeps a failure from printing kilobytes of
        // binary data.
        EXPECT_TRUE(ReadFile(DownloadsFolder() / filename) == body);
    }

    // Once a fault is put right: downloading `path` again ends in the
    // completion dialog, which it closes, and saves `body` under the path's
    // last segment.
    void ExpectSavedWhole(std::string const& path, std::string const& body)
    {
        // The name must be free in the folder. Were "small.bin" already there, the run would store
        // under "small (2).bin" and this would read the old file.
        Download(0, path);
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        Dismiss(*ending.dialog);
        EXPECT_TRUE(ReadFile(DownloadsFolder() / path.substr(path.rfind('/') + 1)) == body);
    }

    // The next dialog of a run, and whether the panel still showed when it came.
    Ending AwaitDialog() const
    {
        Ending ending;
        // The dialog and the panel are looked at in the same turn, so the flag tells how the panel
        // stood when the dialog was first seen. If no dialog comes in time, the returned `dialog`
        // is empty.
        PumpUntil([&] {
            ending.dialog = MessageDialogDriver::Find();
            ending.panelShownWithIt = PanelShown();
            return ending.dialog.has_value();
        });
        return ending;
    }

    // Chooses `label` (none: closes the window) and waits until the dialog
    // and the run behind it are gone.
    void Dismiss(MessageDialogDriver const& dialog, std::string const& label = "Отмена")
    {
        if (label.empty())
            dialog.Close();
        else
            dialog.Click(label);
        // Asserted before the count goes up, so a dialog that refuses to close is not taken for an
        // ended run. PumpPending then lets the run carry on past its dialog before the test looks
        // at the results.
        ASSERT_TRUE(PumpUntil([&] { return !dialog.IsOpen(); }));
        ++_ended;
        PumpPending();
    }

    std::set<std::string> _before;
    std::vector<foundation::weak_ref<ui::WebView>> _watched; // weak: closing a tab must free its view
    int _runs = 0;                                           // started: events seen and runs started directly
    int _ended = 0;                                          // their dialogs closed
};

TEST_F(DownloadTest, ContentTheViewCannotShowIsSavedWhileThePanelNamesItAndTheTabsStayResponsive)
{
    // 48 pieces of 1 KiB at 50 ms each take about 2.4 seconds, long enough to open a second tab
    // while the transfer is still running.
    std::string const body = PatternBytes(48 * 1024);
    Site().Serve("/files/report final.zip", Slow(body));
    fs::path const file = DownloadsFolder() / "report final.zip";

    Download(0, "/files/report%20final.zip");
    ASSERT_TRUE(PumpUntil([&] { return PanelShown() && ShownName() == "report final.zip"; }));

    // Another tab loads and is named while the transfer goes on.
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    EXPECT_EQ(MessageDialogDriver::OpenCount(), 0u);
    EXPECT_TRUE(PanelShown());
    // The file stands under its final name from early on and grows there, so its size shows how
    // far the transfer has come.
    ASSERT_TRUE(fs::exists(file));
    EXPECT_LT(fs::file_size(file), body.size()) << "the transfer should still be running";

    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_FALSE(ending.panelShownWithIt) << "the panel is collapsed before the dialog shows";
    EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена");
    EXPECT_EQ(ending.dialog->Content(), CompletionText("report final.zip"));
    EXPECT_EQ(ending.dialog->ButtonLabels(), (std::vector<std::string>{"Открыть/Установить", "Отмена"}));
    EXPECT_EQ(NewFiles(), std::vector<std::string>{"report final.zip"});
    EXPECT_TRUE(ReadFile(file) == body) << "the file differs from what the server sent";

    Dismiss(*ending.dialog);
    // "Отмена" declines to open the file; it does not undo the download.
    EXPECT_EQ(ReadFile(file).size(), body.size());
    EXPECT_EQ(ShownName(), "report final.zip") << "the name stays after the run";
}

TEST_F(DownloadTest, EveryWayTheViewMeetsUndisplayableContentStartsOneRun)
{
    struct Case {
        char const* what;
        std::string route; // as the server sees it
        Response response;
        std::string opened; // what the tab navigates to
        std::string filename;
    };
    // This is HTML, which a view would show; the Content-Disposition header is what makes it a
    // download. The case expects "get.php": the last segment of the address, without its query, is
    // preferred to the suggested "suggested.html".
    Response attachment = Served("<!doctype html><title>x</title>", "text/html; charset=utf-8");
    attachment.headers.emplace_back("Content-Disposition", "attachment; filename=\"suggested.html\"");
    Case const cases[] = {
        {"a type no view shows", "/files/archive.bin", Served(PatternBytes(5000, 1), "application/octet-stream"),
         "/files/archive.bin", "archive.bin"},
        {"a page sent as an attachment, with a query and a suggested name", "/files/get.php", attachment,
         "/files/get.php?id=5", "get.php"},
        {"a link with a download attribute to plain text", "/files/notes.txt", Served("просто текст\n", "text/plain"),
         "/pages/download-link", "notes.txt"},
        {"an escaped Cyrillic name", "/files/отчет.zip", Served(PatternBytes(3000, 2)),
         "/files/%D0%BE%D1%82%D1%87%D0%B5%D1%82.zip", "отчет.zip"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Site().Serve(c.route, c.response);
        // Taken anew for each case, because the files of the earlier cases stay in the folder
        // until TearDown.
        std::set<std::string> before = DownloadedNames();

        Download(0, c.opened);
        Ending ending = AwaitDialog();
        ExpectSavedOnceAs(ending, c.filename, c.response.body, before);
        ASSERT_TRUE(ending.dialog);
        Dismiss(*ending.dialog);
        // Checked inside the loop so that an event raised twice is blamed on the case that caused
        // it.
        EXPECT_EQ(_runs, _ended) << "one event, one run";
    }
}

TEST_F(DownloadTest, OneClickCoversTheDownloadsItStartsInTheSecondsAfterIt)
{
    Site().Serve("/files/one.txt", Served("one\n", "text/plain"));
    Site().Serve("/files/two.txt", Served("two\n", "text/plain"));
    // The div fills the window, so a click in the middle is sure to hit it. The first link is
    // followed within the click handler and the second 700 ms later from a timer, when the handler
    // has long returned.
    Site().Serve("/pages/two-downloads",
                 HtmlPage("два", "<div id=\"fill\" style=\"position:fixed;inset:0\"></div><script>"
                                 "document.getElementById('fill').onclick = () => {" +
                                     DownloadLinkScript("'/files/one.txt'") + "setTimeout(() => " +
                                     DownloadLinkScript("'/files/two.txt'") + ", 700); };</script>"),
                 "text/html; charset=utf-8");
    Download(0, "/pages/two-downloads");
    ASSERT_TRUE(WaitForTitle(0, "два"));
    // A click on the widget itself, not one made by a script, so that the engine sees a person's
    // action behind the downloads.
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineViewOf(WebViewOf(0)))));
    // The two dialogs may come in either order, so nothing here depends on which file each of them
    // names.
    for (int saved = 0; saved < 2; ++saved) {
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog) << saved << " saved";
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        Dismiss(*ending.dialog);
    }
    EXPECT_EQ(NewFiles(), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "two.txt") == "two\n");
    EXPECT_FALSE(PageQuestionDriver::Find(WebViewOf(0))) << "nothing to ask the person who clicked";
}

TEST_F(DownloadTest, TheSameAddressTwiceMakesTwoFilesUnderOneShownName)
{
    std::string const body = PatternBytes(20000, 3);
    Site().Serve("/files/report final.zip", Served(body));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Download(0, "/files/report%20final.zip");
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Content(), CompletionText("report final.zip"));
        EXPECT_EQ(ShownName(), "report final.zip");
        Dismiss(*ending.dialog);
    }
    // The second round finds the name taken and puts " (2)" before the extension. Both files are
    // then compared with the body, so the second run must not have touched the first one's file.
    EXPECT_EQ(NewFiles(), (std::vector<std::string>{"report final (2).zip", "report final.zip"}));
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "report final.zip") == body);
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "report final (2).zip") == body);
}

TEST_F(DownloadTest, AFailedTransferCollapsesThePanelReportsWhyAndKeepsTheFile)
{
    struct Case {
        char const* what;
        std::string path;
        std::optional<Response> response; // none: the address refuses connections
        std::string written;              // what the file holds afterwards
        std::string because;              // some words of the reason
    };
    // The 404 answer has a body of its own, yet the case expects an empty file: the text of an
    // error answer must not be saved as if it were the download.
    Response missing = Served("no such file");
    missing.status = 404;
    std::string const whole = PatternBytes(32 * 1024, 4);
    Response cut = Served(whole);
    // The connection ends after 10000 of 32768 bytes, and the file is expected to keep exactly
    // those first 10000.
    cut.cutAfter = 10000;
    std::string const server = "127.0.0.1:" + std::to_string(Site().Port());
    Case const cases[] = {
        {"an error answer", "/files/missing.zip", missing, "", "404"},
        {"a connection cut half-way", "/files/cut.zip", cut, whole.substr(0, 10000), server},
        {"a refused connection", "/files/refused.zip", std::nullopt, "", "отклонено"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<foundation::IAsyncAction> run;
        if (c.response) {
            // The view passes it on (its own request is answered the same way).
            Site().Serve(c.path, *c.response);
            Download(0, c.path);
        } else {
            // Nothing answers at this address, so no view could report it; the run is started
            // directly. That also gives an action whose status can be followed.
            run = StartDownload(Site().RefusingUrl(c.path));
        }
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_FALSE(ending.panelShownWithIt);
        EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
        std::string content = ending.dialog->Content();
        ASSERT_EQ(content.rfind("Ошибка: ", 0), 0u) << content;
        // Sizes are in bytes and a Cyrillic letter takes two in UTF-8, so this asks for a reason
        // of more than five such letters after the prefix.
        EXPECT_GT(content.size(), std::string("Ошибка: ").size() + 10) << content;
        EXPECT_NE(content.find(c.because), std::string::npos) << content;
        EXPECT_TRUE(g_utf8_validate(content.data(), gssize(content.size()), nullptr));
        EXPECT_EQ(ending.dialog->ButtonLabels().size(), 1u) << "only the platform's dismiss button";

        fs::path file = DownloadsFolder() / c.path.substr(c.path.rfind('/') + 1);
        // Even a refused connection leaves its file behind, empty.
        ASSERT_TRUE(fs::exists(file));
        EXPECT_TRUE(ReadFile(file) == c.written) << "holds " << fs::file_size(file) << " bytes";

        if (run) {
            EXPECT_EQ(run->Status(), foundation::AsyncStatus::Started) << "the run ends with its dialog";
        }
        Dismiss(*ending.dialog, "");
        if (run) {
            // The action ends as Completed although the download failed: the failure is told by
            // the dialog and not through the action's status.
            EXPECT_TRUE(PumpUntil([&] { return run->Status() == foundation::AsyncStatus::Completed; }));
        }
        PumpPending();
        EXPECT_TRUE(fs::exists(file)) << "the file is the user's";
    }
}

TEST_F(DownloadTest, ANameThatCouldNotBeSavedOrWouldMisleadIsSavedUnderItsSafeForm)
{
    // With ".zip" this makes 256 bytes, one more than the 255 that a Linux file name may have. The
    // saved name loses one "n" and keeps its extension: 251 + 4 = 255.
    std::string const n252(252, 'n');
    // The override character could make "fdp.exe" read as if it ended in "pdf", so an underscore
    // takes its place. Bytes that are not UTF-8 stay in their percent-escaped form. In the last
    // case the tab becomes an underscore and the dots at both ends go: "..a\tb.zip." is saved as
    // "a_b.zip".
    struct Case {
        char const* what;
        std::string route; // as the server sees it
        std::string opened;
        std::string filename;
    } const cases[] = {
        {"a right-to-left override", "/files/invoice\u202Efdp.exe", "/files/invoice%E2%80%AEfdp.exe",
         "invoice_fdp.exe"},
        {"a cp1251 name", "/files/\xEE\xF2\xF7\xE5\xF2.zip", "/files/%EE%F2%F7%E5%F2.zip", "%EE%F2%F7%E5%F2.zip"},
        {"a name of 256 bytes", "/files/" + n252 + ".zip", "/files/" + n252 + ".zip", std::string(251, 'n') + ".zip"},
        {"a tab inside, dots around", "/files/..a\tb.zip.", "/files/..a%09b.zip.", "a_b.zip"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string const body = PatternBytes(3000, 5);
        Site().Serve(c.route, Served(body));
        std::set<std::string> before = DownloadedNames();

        Download(0, c.opened);
        Ending ending = AwaitDialog();
        ExpectSavedOnceAs(ending, c.filename, body, before);
        ASSERT_TRUE(ending.dialog);
        Dismiss(*ending.dialog);
    }
}

TEST_F(DownloadTest, OverlappingRunsShareThePanelAndTheFirstToEndCollapsesIt)
{
    std::string const first = PatternBytes(8 * 1024, 5);
    std::string const second = PatternBytes(8 * 1024, 6);
    // The first ends only once the second has started beside it, and the
    // second only once the first's dialog is gone, however busy the machine.
    bool firstDismissed = false;
    // Without the two conditions an 8 KiB body would take about 0.4 seconds, and on a slow machine
    // either run could be over before the test had looked at it.
    Response firstResponse = Slow(first);
    firstResponse.lastPieceWaitsFor = [this] { return ShownName() == "second.zip"; };
    Response secondResponse = Slow(second);
    secondResponse.lastPieceWaitsFor = [&firstDismissed] { return firstDismissed; };
    Site().Serve("/files/first.zip", firstResponse);
    Site().Serve("/files/second.zip", secondResponse);

    Download(0, "/files/first.zip");
    ASSERT_TRUE(PumpUntil([&] { return PanelShown() && ShownName() == "first.zip"; }));
    Download(0, "/files/second.zip");
    ASSERT_TRUE(PumpUntil([&] { return ShownName() == "second.zip"; }));

    Ending firstEnd = AwaitDialog();
    ASSERT_TRUE(firstEnd.dialog);
    EXPECT_EQ(firstEnd.dialog->Content(), CompletionText("first.zip"));
    EXPECT_FALSE(firstEnd.panelShownWithIt) << "the first run to end collapses the panel";
    // The server still holds back the last piece, so the file must be shorter than the body.
    EXPECT_LT(fs::file_size(DownloadsFolder() / "second.zip"), second.size()) << "the second should still be running";
    EXPECT_EQ(ShownName(), "second.zip");
    Dismiss(*firstEnd.dialog);
    // Set once the first dialog is gone, so that the next one found can only be the second run's.
    firstDismissed = true;

    bool panelCameBack = false;
    std::optional<MessageDialogDriver> secondEnd;
    ASSERT_TRUE(PumpUntil([&] {
        // Looked at on every turn, not just at the end: a panel that came back for a moment would
        // be remembered.
        panelCameBack = panelCameBack || PanelShown();
        return (secondEnd = MessageDialogDriver::Find()).has_value();
    }));
    EXPECT_FALSE(panelCameBack) << "a run still in progress does not show the panel again";
    EXPECT_EQ(secondEnd->Content(), CompletionText("second.zip"));
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "first.zip") == first);
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "second.zip") == second);
    Dismiss(*secondEnd);
}

TEST_F(DownloadTest, ClosingTheTabThatStartedARunLetsItFinish)
{
    std::string const body = PatternBytes(24 * 1024, 7);
    Site().Serve("/files/closing.zip", Slow(body));
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));

    // 24 KiB take about 1.2 seconds, so the tab is closed in mid-transfer. The fixture holds the
    // view by a weak reference and does not keep it alive, so the run has to finish without it.
    Download(1, "/files/closing.zip");
    ASSERT_TRUE(PumpUntil([&] { return PanelShown() && ShownName() == "closing.zip"; }));
    Click(CloseButtonOf(Tab(1)));
    ASSERT_EQ(Page().TabsPivot.Items().Size(), 1u);

    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена");
    EXPECT_EQ(ending.dialog->Content(), CompletionText("closing.zip"));
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "closing.zip") == body);
    Dismiss(*ending.dialog);
}

TEST_F(DownloadTest, TheCompletionDialogOpensTheFileActuallyCreatedOrLetsTheUserPick)
{
    struct Case {
        char const* what;
        std::string name;
        std::string button;
        bool launches;
        bool picker;
    };
    Case const cases[] = {
        {"cancelled", std::string("kept") + RecordedExtension, "Отмена", false, false},
        {"opened by its application", std::string("report") + RecordedExtension, "Открыть/Установить", true, false},
        {"opened with no application", std::string("data") + OrphanExtension, "Открыть/Установить", false, true},
    };
    // A new seed for each case gives bodies that differ, so a file left by one case cannot pass
    // for that of the next.
    unsigned seed = 8;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        IsolatedDesktop::ForgetLaunches();
        // The name is taken, so the run stores under a free one.
        fs::path taken = DownloadsFolder() / c.name;
        WriteFile(taken, "the user's own");
        std::size_t dot = c.name.rfind('.');
        // The free name puts " (2)" before the last dot, so "report" plus its extension becomes
        // "report (2)" plus the same extension.
        fs::path stored = DownloadsFolder() / (c.name.substr(0, dot) + " (2)" + c.name.substr(dot));
        std::string const body = PatternBytes(4000, seed++);
        Site().Serve("/files/" + c.name, Served(body, "application/octet-stream"));

        Download(0, "/files/" + c.name);
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Content(), CompletionText(c.name)) << "the derived name, not the stored one";
        ASSERT_TRUE(ReadFile(stored) == body);
        Dismiss(*ending.dialog, c.button);

        if (c.picker) {
            GtkWindow* chooser = WaitForWindow(IsAppChooser);
            ASSERT_NE(chooser, nullptr);
            GFile* offered = nullptr;
            // g_object_get hands over a reference and g_file_get_path a new string; both are
            // released below.
            g_object_get(chooser, "gfile", &offered, nullptr);
            ASSERT_NE(offered, nullptr);
            char* offeredPath = g_file_get_path(offered);
            // The chooser must offer the file the run created. One that opened the name shown in
            // the dialog would offer the user's own file instead.
            EXPECT_EQ(fs::path(offeredPath ? offeredPath : ""), stored);
            g_free(offeredPath);
            g_object_unref(offered);
            RespondToDialog(chooser, GTK_RESPONSE_CANCEL);
            EXPECT_TRUE(PumpUntil([] { return FindWindow(IsAppChooser) == nullptr; }));
        }
        if (c.launches) {
            ASSERT_TRUE(PumpUntil([] { return !IsolatedDesktop::Launches().empty(); }));
            EXPECT_EQ(IsolatedDesktop::Launches(), std::vector<std::string>{stored.string()});
        }
        // Whatever was not asked for has a second to show up.
        std::size_t const launchesExpected = c.launches ? 1 : 0;
        // The condition lists what must not happen, so a wait that runs out is the good outcome.
        // In the case that launches, one launch is already there and a second would be the fault.
        EXPECT_FALSE(PumpUntil(
            [&] { return IsolatedDesktop::Launches().size() > launchesExpected || FindWindow(IsAppChooser); }, 1s))
            << IsolatedDesktop::Launches().size() << " launches";
        EXPECT_EQ(ReadFile(taken), "the user's own");
        EXPECT_TRUE(ReadFile(stored) == body);
        EXPECT_EQ(MessageDialogDriver::OpenCount(), 0u);
    }
}

TEST_F(DownloadTest, TheTabsOwnResponseIsSavedOnceWithinItsSession)
{
    std::string const privateBody = PatternBytes(9000, 20);
    Response login = Served(PageRunning("location.href = '/files/private.zip';"), "text/html; charset=utf-8");
    login.headers.emplace_back("Set-Cookie", "session=s3cr3t; Path=/");
    Site().Serve("/pages/login", login);
    Response privateFile = Served(privateBody);
    // The server wants the cookie that the login page set, so the file comes through only if the
    // request is made within the tab's session.
    privateFile.requiredCookie = "session=s3cr3t";
    Site().Serve("/files/private.zip", privateFile);

    std::string const answer = "id;sum\n1;42\n";
    Site().Serve(
        "/pages/form",
        Served(HtmlPage("форма",
                        "<form method=\"post\" action=\"/files/answer.csv\"><input name=\"q\" value=\"1\"></form>"
                        "<script>addEventListener('load', () => document.forms[0].submit());</script>"),
               "text/html; charset=utf-8"));
    Response posted = Served(answer, "application/octet-stream");
    // The route answers POST, so fetching the address again with a plain GET would not bring the
    // form's answer.
    posted.method = "POST";
    Site().Serve("/files/answer.csv", posted);

    // A blob address has meaning only inside the page that made it. No server holds the file, so
    // the content has to come out of the view itself.
    Site().Serve(
        "/pages/blob",
        Served(PageRunning("const made = new Blob(['made by the page\\n'], {type: 'application/octet-stream'});" +
                           DownloadLinkScript("URL.createObjectURL(made)", "сделано страницей.txt")),
               "text/html; charset=utf-8"));
    Site().Serve(
        "/pages/data",
        Served(PageRunning(DownloadLinkScript("'data:application/octet-stream;base64,SGVsbG8sIGRhdGEh'", "hello.bin")),
               "text/html; charset=utf-8"));

    struct Case {
        char const* what;
        std::string opened;
        std::string body;
        std::string route; // asked for once; none for what the page made itself
        std::string name;  // what the page called it, for an address that names nothing
    };
    Case const cases[] = {
        {"a file behind the session cookie an earlier page set", "/pages/login", privateBody, "/files/private.zip", ""},
        {"the answer to a form sent with POST", "/pages/form", answer, "/files/answer.csv", ""},
        {"a file the page's script made", "/pages/blob", "made by the page\n", "", "сделано страницей.txt"},
        {"a data: link", "/pages/data", "Hello, data!", "", "hello.bin"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> before = DownloadedNames();
        Download(0, c.opened);
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        std::vector<std::string> added;
        for (auto const& name : DownloadedNames())
            if (!before.count(name))
                added.push_back(name);
        // Exactly one new file per case. Where the case gives no name, the one found here is what
        // the dialog is checked against.
        ASSERT_EQ(added.size(), 1u);
        if (!c.name.empty()) {
            EXPECT_EQ(added[0], c.name);
        }
        EXPECT_EQ(ending.dialog->Content(), CompletionText(added[0]));
        EXPECT_TRUE(ReadFile(DownloadsFolder() / added[0]) == c.body) << ReadFile(DownloadsFolder() / added[0]);
        if (!c.route.empty()) {
            // A count of 2 would mean that the run had asked again for what the view was already
            // receiving, which for the form would send it twice.
            EXPECT_EQ(Site().RequestCount(c.route), 1) << "the server is asked once";
        }
        Dismiss(*ending.dialog);
    }
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
}

TEST_F(DownloadTest, ATransferThatDoesNotDeliverTheWholeBodyFailsAndTheFileKeepsOnlyWhatCame)
{
    auto const savedLimit = platform::transfer::detail::EngineDownload::StallLimit;
    // The stalled response pauses for 60 seconds between pieces; with this limit its case ends
    // after about one.
    platform::transfer::detail::EngineDownload::StallLimit = 1s;
    std::string const body = PatternBytes(40 * 1024, 21);
    std::string const server = "127.0.0.1:" + std::to_string(Site().Port());

    auto status = [&](unsigned code) {
        Response response = Served("<html><body>an error page</body></html>");
        response.status = code;
        return response;
    };
    Response oddPhrase = status(503);
    // A phrase far too long for a dialog, ending in bytes that are not valid UTF-8 and a control
    // character. The checks below want valid text of fewer than 300 characters all the same.
    oddPhrase.reasonPhrase = std::string(5000, 'x') + "\xE9t\xE9\x01";
    Response reset = Served(body);
    reset.cutAfter = 10000;
    reset.reset = true;
    Response cutChunked = Served(body);
    cutChunked.chunked = true;
    cutChunked.chunkSize = 4096;
    cutChunked.cutAfter = 20000;
    Response cutAtChunkEnd = cutChunked;
    // The cut counts bytes on the wire. A chunk is its size line "1000" in hexadecimal with CR LF,
    // 6 bytes, then 4096 bytes of data and 2 of CR LF: 4104 in all. Four of them make 16416, so
    // the connection ends exactly between two chunks, and the file can hold at most 4 * 4096 =
    // 16384 bytes.
    cutAtChunkEnd.cutAfter = 4 * (std::string_view("1000\r\n").size() + 4096 + 2);
    Response badChunk = Served(body);
    badChunk.chunked = true;
    badChunk.chunkSize = 4096;
    badChunk.malformedChunk = true;
    Response cutGzip = Served(Gzipped(body));
    cutGzip.headers.emplace_back("Content-Encoding", "gzip");
    // Half of the compressed length, not of the text. How much text that half decodes to is not
    // known beforehand, so the case allows up to the whole body.
    cutGzip.cutAfter = cutGzip.body.size() / 2;
    Response stalled = Served(body);
    // The first piece of 3000 bytes arrives and the next would be a minute away, so the file can
    // hold no more than 3000.
    stalled.chunkSize = 3000;
    stalled.chunkInterval = 60s;

    // Three bodies cut short that libsoup ends without an error, so that
    // the engine, which sees only the body libsoup has decoded, reports
    // them complete: on the libsoup releases before 3.`completeBefore`
    // (measured on 3.2.3 and 3.6.5); later ones fail them.
    struct Case {
        char const* what;
        std::string path;
        Response response;
        std::string because; // some words of the reason
        std::size_t mayHold; // the file holds at most this much of the body
        unsigned completeBefore = 0;
    };
    Case const cases[] = {
        {"404", "/files/status-404.zip", status(404), "Сервер ответил 404", 0},
        {"500 with an error page", "/files/status-500.zip", status(500), "Сервер ответил 500", 0},
        {"a long reason phrase that is not UTF-8", "/files/status-503.zip", oddPhrase, "Сервер ответил 503", 0},
        {"a reset", "/files/reset.zip", reset, "Загрузка с " + server + " прервалась", 10000},
        {"a stall", "/files/stalled.zip", stalled, "за 1 с от сервера не пришло ни байта", 3000},
        {"a chunked body cut inside a chunk", "/files/cut-chunked.zip", cutChunked, "прервалась", 20000},
        {"a chunked body cut right after a whole chunk", "/files/cut-chunk-end.zip", cutAtChunkEnd, "прервалась",
         4 * 4096, 6},
        {"a chunk whose size is not a number", "/files/bad-chunk.zip", badChunk, "прервалась", 20480, 7},
        {"a compressed body cut short", "/files/cut-gzip.zip", cutGzip, "прервалась", body.size(), 7},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Site().Serve(c.path, c.response);
        Download(0, c.path);
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        // Cases that leave `completeBefore` at 0 never come in here, since no minor version is
        // below 0. With 7, a 3.6 library takes this branch and a 3.8 one goes on to the checks for
        // a failure.
        if (soup_get_minor_version() < c.completeBefore) {
            EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << "libsoup 3." << soup_get_minor_version();
            std::cout << "[ KNOWN    ] " << c.what << ": reported as complete by libsoup 3." << soup_get_minor_version()
                      << "\n";
            Dismiss(*ending.dialog);
            continue;
        }
        EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
        std::string content = ending.dialog->Content();
        EXPECT_NE(content.find(c.because), std::string::npos) << content;
        EXPECT_TRUE(g_utf8_validate(content.data(), gssize(content.size()), nullptr)) << content;
        EXPECT_LT(g_utf8_strlen(content.c_str(), -1), 300) << "the dialog stays of a readable size";
        fs::path file = DownloadsFolder() / c.path.substr(c.path.rfind('/') + 1);
        std::string held = ReadFile(file);
        EXPECT_LE(held.size(), c.mayHold);
        // Together with the size limit this covers every case: where the limit is 0 the file must
        // be empty, elsewhere it may hold any beginning of the body up to the limit.
        EXPECT_TRUE(body.compare(0, held.size(), held) == 0) << "the file holds the start of the body and no more";
        Dismiss(*ending.dialog, "");
    }
    // The limit is static and would otherwise stay at 1 second for the tests that follow.
    platform::transfer::detail::EngineDownload::StallLimit = savedLimit;
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
}

TEST_F(DownloadTest, ADownloadInFlightThatNoRunTakesOverIsCancelledAndWritesNothing)
{
    // Where the folder should be, a file: the run fails before it takes the download over.
    DownloadsFolderSetAside aside;
    // With a plain file at that path, the folder can neither be used nor created. The guard above
    // removes this file and brings the real folder back when the test ends.
    WriteFile(DownloadsFolder(), "not a folder");
    Site().Serve("/files/no-folder.zip", Slow(PatternBytes(64 * 1024, 23)));
    Download(0, "/files/no-folder.zip");
    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
    EXPECT_NE(ending.dialog->Content().find(DownloadsFolder().string()), std::string::npos) << ending.dialog->Content();
    EXPECT_EQ(Site().RequestCount("/files/no-folder.zip"), 1) << "the view's own request";
    Dismiss(*ending.dialog, "");
    PumpPending();
    // Still the same text, so the failed run neither replaced the file nor wrote into it.
    EXPECT_EQ(ReadFile(DownloadsFolder()), "not a folder");
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
}

// The run is given the address parsed again from the reported text, while
// the reported Uri is still held: it takes the view's download all the same.
TEST_F(DownloadTest, AnAddressParsedAgainFromTheReportedTextTakesTheViewsDownloadWithoutAskingAgain)
{
    std::string const body = PatternBytes(200 * 1024, 24);
    Site().Serve("/files/reparsed.zip", Served(body));
    // A view outside any tab, so it is the handler below that starts the run. Download is not used
    // here, because its handler would count the same run a second time.
    ui::WebView view;
    std::optional<Uri> reported;
    view.UnviewableContentIdentified([&](ui::WebView const&, auto const& args) {
        reported = args.Uri();
        // Passing the text makes StartDownload build a new Uri, so the view's download has to be
        // found by the address and not by the identity of the object.
        StartDownload(args.Uri().RawUri());
    });
    view.Navigate(Uri(Site().Url("/files/reparsed.zip")));
    Ending ending = AwaitDialog();
    ASSERT_TRUE(reported);
    ExpectSavedOnceAs(ending, "reparsed.zip", body, _before);
    Dismiss(*ending.dialog);
    EXPECT_EQ(Site().RequestCount("/files/reparsed.zip"), 1) << "only the view's own request";
}

TEST_F(DownloadTest, WhatAFrameInsideThePageCannotShowStartsNothing)
{
    Site().Serve("/files/framed.zip", Served(PatternBytes(2000, 22)));
    Site().Serve("/pages/framed", HtmlPage("рамка", "<iframe src=\"/files/framed.zip\"></iframe>"),
                 "text/html; charset=utf-8");
    Download(0, "/pages/framed");
    ASSERT_TRUE(WaitForTitle(0, "рамка"));
    // The frame's request has reached the server, so the test is not passing merely because the
    // frame had not loaded yet.
    ASSERT_TRUE(PumpUntil([] { return Site().RequestCount("/files/framed.zip") == 1; }));
    // A later page loaded to the end: anything the frame started would be seen by now.
    WebViewOf(0).Navigate(Uri(HomeAddress()));
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    PumpPending();
    // Download put its counting handler on this view before navigating, so 0 means that the view
    // raised no event for the frame.
    EXPECT_EQ(_runs, 0);
    EXPECT_EQ(NewFiles(), std::vector<std::string>{});
    EXPECT_EQ(MessageDialogDriver::OpenCount(), 0u);
}

TEST_F(DownloadTest, SixDownloadsFromOneHostAllMoveAtOnce)
{
    constexpr int count = 6;
    auto pathOf = [](int i) { return "/files/six-" + std::to_string(i) + ".bin"; };
    // The server asks this before it sends a last piece. It copies `pathOf`, so it does not depend
    // on that local variable.
    auto allAsked = [pathOf] {
        for (int i = 0; i < count; ++i)
            if (Site().RequestCount(pathOf(i)) == 0)
                return false;
        return true;
    };
    std::vector<std::string> bodies;
    std::vector<foundation::IAsyncAction> runs;
    for (int i = 0; i < count; ++i) {
        bodies.push_back(PatternBytes(24 * 1024, 30 + unsigned(i)));
        // None can end before the last is asked for: were they queued
        // behind one another, the last would never be.
        Response held = Slow(bodies.back());
        held.lastPieceWaitsFor = allAsked;
        Site().Serve(pathOf(i), held);
        runs.push_back(StartDownload(Site().Url(pathOf(i))));
    }
    // Stops at a dialog as well, so a download that ends too early is reported by the next check
    // at once and not after the full minute.
    ASSERT_TRUE(PumpUntil([&] { return allAsked() || MessageDialogDriver::OpenCount() > 0; }, 60s))
        << "the downloads were not all asked for at once";
    EXPECT_EQ(MessageDialogDriver::OpenCount(), 0u) << "a download ended before all had begun";
    for (auto const& name : NewFiles())
        EXPECT_EQ(name.rfind("six-", 0), 0u) << name << ": nothing else is written into the folder";

    // The runs may end in any order, so the files are compared after the last dialog has been
    // dismissed.
    for (int ended = 0; ended < count; ++ended) {
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        Dismiss(*ending.dialog);
    }
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(ReadFile(DownloadsFolder() / ("six-" + std::to_string(i) + ".bin")) == bodies[std::size_t(i)]) << i;
    EXPECT_EQ(NewFiles().size(), std::size_t(count));
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
}

// Faults of the Downloads folder and the file system: each ends in a dialog
// that says what happened, and the browser goes on working.

TEST_F(DownloadTest, AFullDownloadsFolderEndsInADialogNamingTheFileAndTheBrowserGoesOn)
{
    // Must come before the mount: the tmpfs then covers the Downloads folder in a private mount
    // namespace and not for the rest of the system.
    QUORVI_RUN_IN_PRIVATE_MOUNTS();
    if (std::string why = MountOverDownloads("size=64k,mode=0755"); !why.empty())
        GTEST_SKIP() << why;
    std::string const body = PatternBytes(512 * 1024, 40);
    // 512 KiB against a mount of 64 KiB, so space is sure to run out part of the way through.
    Site().Serve("/files/too-big.bin", Served(body));

    Download(0, "/files/too-big.bin");
    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
    std::string content = ending.dialog->Content();
    EXPECT_NE(content.find((DownloadsFolder() / "too-big.bin").string()), std::string::npos) << content;
    EXPECT_NE(content.find("на диске не осталось места"), std::string::npos) << content;
    Dismiss(*ending.dialog, "");
    std::string kept = ReadFile(DownloadsFolder() / "too-big.bin");
    EXPECT_LT(kept.size(), body.size());
    EXPECT_TRUE(body.compare(0, kept.size(), kept) == 0) << "the file keeps what was written, in order";

    // Room made: the next download goes through, and the tabs still load.
    fs::remove(DownloadsFolder() / "too-big.bin");
    Site().Serve("/files/small.bin", Served(PatternBytes(4096, 41)));
    // Ends the test if an ASSERT fails inside the helper, which by itself would return from the
    // helper alone.
    ASSERT_NO_FATAL_FAILURE(ExpectSavedWhole("/files/small.bin", PatternBytes(4096, 41)));
    Click(Page().BtnNewTab);
    EXPECT_TRUE(WaitForTitle(1, "Домашняя"));
}

TEST_F(DownloadTest, AReadOnlyDownloadsFolderEndsInADialogNamingTheFolderAndTheBrowserGoesOn)
{
    // Root may write into a folder whatever its permissions: there the
    // folder is a file system mounted read-only.
    bool mounted = geteuid() == 0;
    if (mounted) {
        QUORVI_RUN_IN_PRIVATE_MOUNTS();
        if (std::string why = MountOverDownloads("size=1m,mode=0755"); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(::mount(nullptr, DownloadsFolder().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    } else {
        // Created first, as there may be no folder whose permissions could be changed.
        fs::create_directories(DownloadsFolder());
        fs::permissions(DownloadsFolder(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    // Undoes whichever of the two was done, so that the last download can go into the same folder.
    auto writable = [&] {
        if (mounted)
            return ::mount(nullptr, DownloadsFolder().c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
        fs::permissions(DownloadsFolder(), fs::perms::owner_write, fs::perm_options::add);
        return true;
    };
    Site().Serve("/files/locked.zip", Served(PatternBytes(4096, 42)));

    Download(0, "/files/locked.zip");
    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
    std::string content = ending.dialog->Content();
    EXPECT_NE(content.find(DownloadsFolder().string()), std::string::npos) << content;
    // A read-only mount and missing write permission are different system errors, and the dialog
    // has to tell them apart.
    EXPECT_NE(content.find(mounted ? "файловая система доступна только для чтения" : "доступ запрещён"),
              std::string::npos)
        << content;
    Dismiss(*ending.dialog, "");
    EXPECT_EQ(NewFiles(), std::vector<std::string>{});

    ASSERT_TRUE(writable()) << std::strerror(errno);
    ExpectSavedWhole("/files/locked.zip", PatternBytes(4096, 42));
}

TEST_F(DownloadTest, AStagingFolderThatCannotBeWrittenIsNamedAndLeavesNoEmptyFileInDownloads)
{
    QUORVI_RUN_IN_PRIVATE_MOUNTS();
    std::string const runtime = g_get_user_runtime_dir();
    std::string const body = PatternBytes(256 * 1024, 45);
    Site().Serve("/files/staged.bin", Served(body));
    struct Case {
        char const* what;
        bool readOnly;
        std::string reason;
    } const cases[] = {
        {"a full runtime folder", false, "на диске не осталось места"},
        {"a read-only runtime folder", true, "файловая система доступна только для чтения"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string why = MountOverRuntime(c.readOnly); !why.empty())
            GTEST_SKIP() << why;
        StartDownload(Site().Url("/files/staged.bin"));
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
        std::string content = ending.dialog->Content();
        // The message has to name the staging folder, by words and by path, and must leave out the
        // Downloads folder: otherwise the person would look for the fault in the wrong place.
        EXPECT_NE(content.find("временную папку загрузок"), std::string::npos) << content;
        EXPECT_NE(content.find("«" + runtime), std::string::npos) << content;
        EXPECT_NE(content.find(c.reason), std::string::npos) << content;
        EXPECT_EQ(content.find(DownloadsFolder().string()), std::string::npos) << "not the Downloads file's fault";
        Dismiss(*ending.dialog, "");
        EXPECT_EQ(NewFiles(), std::vector<std::string>{}) << "the empty file made for it is gone";
        // Taken off after each case, so the next mount covers the real runtime folder again and
        // the download at the end can be staged. MNT_DETACH is needed because the binds inside
        // keep the mount busy.
        ASSERT_EQ(::umount2(runtime.c_str(), MNT_DETACH), 0) << std::strerror(errno);
    }
    ExpectSavedWhole("/files/staged.bin", body);
}

TEST_F(DownloadTest, TheNetworkProcessEndingFailsTheDownloadsInFlightAtOnceAndTheBrowserGoesOn)
{
    // The pieces come far more often; a stall would be told by its message.
    auto const stallLimit = 5s;
    StallLimitSetTo patient(stallLimit);
    std::string const body = PatternBytes(1024 * 1024, 50); // some 50 s in Slow's pieces
    std::string const names[] = {"from-the-tab.bin", "started-here.bin"};
    for (auto const& name : names)
        Site().Serve("/files/" + name, Slow(body));
    // One download comes from a view and the other from a direct call, so both ways of starting
    // are in flight when the process dies.
    Download(0, "/files/" + names[0]);
    StartDownload(Site().Url("/files/" + names[1]));
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(std::begin(names), std::end(names), [](auto const& name) {
            std::error_code missing;
            // On an error file_size returns the largest possible value, which is above 0 as well,
            // so a file that does not exist yet is ruled out by the error code.
            return fs::file_size(DownloadsFolder() / name, missing) > 0 && !missing;
        });
    }));
    pid_t const network = NetworkProcess();
    // This check guards the next line: kill with pid 0 would signal the test's whole process
    // group.
    ASSERT_GT(network, 0);
    ASSERT_EQ(::kill(network, SIGKILL), 0);

    for (int ended = 0; ended < 2; ++ended) {
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog) << ended << " ended";
        EXPECT_FALSE(ending.panelShownWithIt);
        EXPECT_EQ(ending.dialog->Heading(), "Сбой загрузки");
        std::string content = ending.dialog->Content();
        // The message must blame the process. One about a stall would mean that the run had merely
        // waited until its limit.
        EXPECT_NE(content.find("прервалась: сетевой процесс браузера неожиданно завершился."), std::string::npos)
            << content;
        Dismiss(*ending.dialog, "");
    }
    for (auto const& name : names) {
        std::string held = ReadFile(DownloadsFolder() / name);
        EXPECT_LT(held.size(), body.size()) << name;
        EXPECT_TRUE(body.compare(0, held.size(), held) == 0) << name << ": the file keeps what came, in order";
    }
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
    // Nothing touches the lost downloads again: their stall limit passes
    // without a word (cancelling one crashed inside the engine).
    EXPECT_FALSE(PumpUntil([] { return MessageDialogDriver::OpenCount() > 0; }, stallLimit + 1s));

    // The engine forgets with its process which certificates it was told to
    // trust: the home server's is the tests' own.
    TrustCertificateForHost(Home().Certificate(), "127.0.0.1");
    std::string const after = PatternBytes(4096, 51);
    Site().Serve("/files/after.bin", Served(after));
    ASSERT_NO_FATAL_FAILURE(ExpectSavedWhole("/files/after.bin", after));
    Click(Page().BtnNewTab);
    EXPECT_TRUE(WaitForTitle(1, "Домашняя"));
    EXPECT_EQ(TitleOf(0), "Домашняя") << "the tab that was not loading keeps its page";
    // Another pid shows that the engine started a new network process for the downloads and pages
    // loaded since.
    EXPECT_NE(NetworkProcess(), network);
}

TEST_F(DownloadTest, AMissingDownloadsFolderIsCreated)
{
    DownloadsFolderSetAside aside;
    // Makes sure that the guard really left nothing there; with a folder in place the test would
    // prove nothing.
    ASSERT_FALSE(fs::exists(DownloadsFolder()));
    std::string const body = PatternBytes(8192, 43);
    Site().Serve("/files/first.zip", Served(body));

    Download(0, "/files/first.zip");
    Ending ending = AwaitDialog();
    ASSERT_TRUE(ending.dialog);
    EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
    EXPECT_EQ(ending.dialog->Content(), CompletionText("first.zip"));
    Dismiss(*ending.dialog);
    EXPECT_TRUE(fs::is_directory(DownloadsFolder()));
    EXPECT_TRUE(ReadFile(DownloadsFolder() / "first.zip") == body);
}

TEST_F(DownloadTest, ASymbolicLinkPlantedAtTheNameIsLeftAloneAndAFreeNameIsChosen)
{
    GError* error = nullptr;
    // The targets live outside the Downloads folder, so a write that followed a link would show up
    // here.
    char* made = g_dir_make_tmp("quorvi-link-targets-XXXXXX", &error);
    ASSERT_TRUE(made) << error->message;
    fs::path const elsewhere = made;
    g_free(made);
    WriteFile(elsewhere / "precious.txt", "the user's own file");
    // The second link leads to a path that does not exist. A check that follows links would take
    // its name for free, and creating the file through it would make the target.
    struct Case {
        char const* what;
        std::string name;
        fs::path target;
    } const cases[] = {
        {"a link to a file of the user's", "planted.zip", elsewhere / "precious.txt"},
        {"a link to nothing yet", "dangling.zip", elsewhere / "would-be-created.txt"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(DownloadsFolder());
        fs::create_symlink(c.target, DownloadsFolder() / c.name);
        std::string const body = PatternBytes(6000, 44);
        Site().Serve("/files/" + c.name, Served(body));

        Download(0, "/files/" + c.name);
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog);
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        EXPECT_EQ(ending.dialog->Content(), CompletionText(c.name));
        Dismiss(*ending.dialog);

        fs::path const link = DownloadsFolder() / c.name;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.target);
        fs::path const chosen = DownloadsFolder() / (fs::path(c.name).stem().string() + " (2).zip");
        // symlink_status does not follow links, so this proves that the chosen name is a regular
        // file itself and not a link to one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(chosen)));
        EXPECT_TRUE(ReadFile(chosen) == body);
    }
    EXPECT_EQ(ReadFile(elsewhere / "precious.txt"), "the user's own file");
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "would-be-created.txt")));
    fs::remove_all(elsewhere);
}

TEST_F(DownloadTest, TwentyDownloadsOfOneNameAtOnceAreEachSavedWholeUnderNamesOfTheirOwn)
{
    constexpr int count = 20;
    std::multiset<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        // The addresses differ in their folder and share the last segment, so all twenty runs want
        // the name "same.bin".
        std::string path = "/files/twenty/" + std::to_string(i) + "/same.bin";
        // Both the seed and the length change with `i`, from 40960 bytes up to 50688, so no two
        // bodies are alike and a mix-up of two downloads would be noticed.
        std::string body = PatternBytes(40 * 1024 + std::size_t(i) * 512, 60 + unsigned(i));
        Site().Serve(path, Served(body));
        bodies.insert(body);
        StartDownload(Site().Url(path));
    }
    for (int ended = 0; ended < count; ++ended) {
        Ending ending = AwaitDialog();
        ASSERT_TRUE(ending.dialog) << ended << " ended";
        EXPECT_EQ(ending.dialog->Heading(), "Загрузка завершена") << ending.dialog->Content();
        EXPECT_EQ(ending.dialog->Content(), CompletionText("same.bin"));
        Dismiss(*ending.dialog);
    }
    std::vector<std::string> names = NewFiles();
    std::set<std::string> expected{"same.bin"};
    // Twenty files: "same.bin" and then "same (2).bin" to "same (20).bin", with no number skipped.
    for (int n = 2; n <= count; ++n)
        expected.insert("same (" + std::to_string(n) + ").bin");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    std::multiset<std::string> saved;
    for (auto const& name : names)
        saved.insert(ReadFile(DownloadsFolder() / name));
    // Which download gets which name depends on timing, so the contents are compared as a
    // collection and not name by name.
    EXPECT_TRUE(saved == bodies) << "each file holds exactly one download's bytes";
    EXPECT_EQ(LeftoverStaging(), std::vector<std::string>{});
}

} // namespace
} // namespace quorvi::test
