#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/OlderToolkitCalls.h"
#include "support/PageQuestionDriver.h"
#include "support/Processes.h"
#include "support/RunProgram.h"
#include "support/Sanitizers.h"
#include "support/ScriptDialogsAsked.h"
#include "support/Widgets.h"

#include "platform/engine/NetworkSession.h"
#include "platform/ui/StackPanel.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using platform::foundation::Uri;
using namespace std::chrono_literals;

// What a page does on its own, or with a person's click, that would take the
// tab or the screen from that person.
class HostilePageTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/popup-target", HtmlPage("target", "opened"), "text/html; charset=utf-8");
        Site().Serve("/popup-target", HtmlPage("target", "opened"), "text/html; charset=utf-8");
        Site().Serve("/somewhere-else", HtmlPage("elsewhere", "elsewhere"), "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        // The first tab begins with the home page; a test that navigated before this had loaded
        // could take its title or its completion for its own.
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    WebKitWebView* EngineView(uint32_t tab) const { return EngineViewOf(WebViewOf(tab)); }

    // Reads the title the engine holds at this moment. The tab's own title can lag behind it:
    // after a script changes the title on a click, TitleOf still gives the one the page loaded
    // with.
    static std::string EngineTitle(WebKitWebView* view)
    {
        // The engine returns null while it has no title, and a std::string must not be built from
        // null.
        char const* title = webkit_web_view_get_title(view);
        return title ? title : "";
    }

    static std::string EngineUri(WebKitWebView* view)
    {
        char const* uri = webkit_web_view_get_uri(view);
        return uri ? uri : "";
    }

    // Loads `path` of the home server in the first tab, as if typed.
    void Open(std::string const& path, std::string const& title)
    {
        WebViewOf(0).Navigate(Uri(HomeAddress() + path));
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(WaitForTitle(0, title)) << path;
    }

    // A real press of the first pointer button in the middle of the tab's page.
    bool ClickMiddleOfPage(uint32_t tab) const { return ClickMiddleOf(GTK_WIDGET(EngineView(tab))); }

    // Types `address` into the address box and presses Enter, as the person would.
    void TypeAddress(std::string const& address)
    {
        Page().UrlTextBox.Text(address);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
    }
};

// A page's markup that fills the window with `element`.
std::string FillingPage(std::string const& title, std::string const& element, std::string const& script = "")
{
    // The element must have the id "fill" to get the size of the window, so that a click in the
    // middle of the view lands on it. The script follows the element because it looks it up as
    // soon as it runs.
    return HtmlPage(title, "<style>html,body{margin:0;height:100%}#fill{display:block;width:100vw;height:100vh;"
                           "border:0}</style>" +
                               element + "<script>" + script + "</script>");
}

// Tries the five addresses from each of the four openers with a click, twenty attempts, of which
// three may open a tab: the http page from the openers that may open windows. A last attempt goes
// without a click.
TEST_F(HostilePageTest, PagesOpenOnlyHttpWindowsInNewTabsAndNeverReplaceTheTopPage)
{
    // Where the page asks to go, as a script expression.
    struct Address {
        char const* what;
        // Pasted unquoted into window.open(), so a plain address brings its own quotes while the
        // blob one is a call that the page evaluates.
        std::string expression;
        bool http;
    };
    // The http page has to stay last: the attempt without a click picks it by index 4.
    Address const addresses[] = {
        {"a local file", "'file:///etc/hostname'", false},
        {"a data: page", "'data:text/html,<title>data</title>shown'", false},
        {"a javascript: address", "\"javascript:document.title='ran'\"", false},
        {"a page the page made", "URL.createObjectURL(new Blob(['<title>blob</title>shown'], {type: 'text/html'}))",
         false},
        {"an http page", "'" + Site().Url("/popup-target") + "'", true},
    };
    // From where: the top page itself or a frame filling it. A frame reports
    // to the top page, whose title tells the test how window.open answered.
    struct Opener {
        char const* what;
        bool inFrame;
        std::string frameAttributes;
        bool mayOpen;
    };
    // Both sandboxes allow scripts, without which the click handler would not run; they differ
    // only in allow-popups.
    Opener const openers[] = {
        {"the top page", false, "", true},
        {"a cross-origin frame", true, "", true},
        {"a sandboxed frame", true, "sandbox=\"allow-scripts\"", false},
        {"a sandboxed frame that may open windows", true, "sandbox=\"allow-scripts allow-popups\"", true},
    };
    int serial = 0;
    auto attempt = [&](Address const& address, Opener const& opener, bool click) {
        // A new path and title for each attempt, such as "/attempt/1" and "attempt 1", so that
        // waiting for the title cannot be satisfied by the page before.
        std::string const name = "/attempt/" + std::to_string(++serial);
        std::string const title = "attempt " + std::to_string(serial);
        // window.open gives null when refused, which the pages turn into "opened" or "refused".
        std::string const open = "const w = window.open(" + address.expression + ");";
        // The top page is a plain http one, so that its frame (from the other
        // server: another origin) is no mixed content.
        std::string const page = Site().Url(name);
        if (!opener.inFrame) {
            std::string script = "function attempt() {" + open + "document.title = w ? 'opened' : 'refused'; }";
            script +=
                click ? "document.getElementById('fill').onclick = attempt;" : "addEventListener('load', attempt);";
            Site().Serve(name, FillingPage(title, "<div id=\"fill\"></div>", script), "text/html; charset=utf-8");
        } else {
            // Home serves the frame and Site the top page under the same path. The frame cannot
            // touch the title of a page from another origin, so it posts its answer to the parent;
            // '*' lets the message through whatever the parent's origin is.
            Home().Serve(name,
                         FillingPage("frame", "<div id=\"fill\"></div>",
                                     "document.getElementById('fill').onclick = () => {" + open +
                                         "parent.postMessage(w ? 'opened' : 'refused', '*'); };"),
                         "text/html; charset=utf-8");
            Site().Serve(name,
                         FillingPage(title,
                                     "<iframe id=\"fill\" " + opener.frameAttributes + " src=\"" + HomeAddress() +
                                         name + "\"></iframe>",
                                     "addEventListener('message', e => document.title = e.data);"),
                         "text/html; charset=utf-8");
        }
        WebViewOf(0).Navigate(Uri(page));
        auto answered = [](std::string const& answer) { return answer == "opened" || answer == "refused"; };
        if (click) {
            ASSERT_TRUE(WaitForTitle(0, title));
            ASSERT_TRUE(ClickMiddleOfPage(0));
            ASSERT_TRUE(PumpUntil([&] { return answered(EngineTitle(EngineView(0))); }))
                << "window.open never answered";
        } else {
            // It answers while the page loads, before the tab reads the title.
            ASSERT_TRUE(PumpUntil([&] { return answered(TitleOf(0)) && answered(EngineTitle(EngineView(0))); }))
                << "window.open never answered";
        }

        // All three are needed: the http page clicked in the frame sandboxed without allow-popups,
        // for one, must still be refused.
        bool const opens = address.http && opener.mayOpen && click;
        EXPECT_EQ(EngineTitle(EngineView(0)), opens ? "opened" : "refused");
        if (opens) {
            ASSERT_TRUE(WaitForTitle(1, "target"));
            EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
            EXPECT_EQ(WebViewOf(1).Source().RawUri(), Site().Url("/popup-target"));
        }
        // Nothing else opened, and the top page is where it was.
        EXPECT_EQ(Page().TabsPivot.Items().Size(), opens ? 2u : 1u);
        // Shows that the top page was not sent to the address in place of a new window.
        EXPECT_EQ(EngineUri(EngineView(0)), page);
        if (click) {
            // After a click the answer comes once the tab has read the title, so the tab keeps
            // "attempt 1" while the engine says "opened". Without a click the tab has read the
            // answer itself.
            EXPECT_EQ(TitleOf(0), title);
        }
        // Catches a tab that holds a file:, data: or blob: page even when the number of tabs is
        // right.
        for (uint32_t tab = 0; tab < Page().TabsPivot.Items().Size(); ++tab)
            EXPECT_TRUE(EngineUri(EngineView(tab)).starts_with("http")) << EngineUri(EngineView(tab));
        // Closing tab 1 moves any later tab down to its place, so the loop ends with the first tab
        // alone, ready for the next attempt.
        while (Page().TabsPivot.Items().Size() > 1)
            Page().CloseTab(Tab(1));
        // The next click has to land on the first tab's page, so that tab must be the selected
        // one.
        Page().TabsPivot.SelectedIndex(0);
    };
    for (auto const& opener : openers) {
        for (auto const& address : addresses) {
            SCOPED_TRACE(std::string(address.what) + " from " + opener.what);
            attempt(address, opener, true);
        }
    }
    SCOPED_TRACE("an http page from the top page, with no click");
    // The same address and opener succeed with a click, so here only the missing click can be the
    // reason for the refusal.
    attempt(addresses[4], openers[0], false);
}

TEST_F(HostilePageTest, OneClickOpensAtMostOneWindow)
{
    // What fills the page, and what its click handler does; the page's title
    // then says how many of the handler's window.open calls opened a window.
    struct Case {
        char const* what;
        std::string element;
        std::string onClick;
        int windowsOpened;
    };
    std::string const target = Site().Url("/popup-target");
    std::string const link = "<a id=\"fill\" href=\"" + target + "?link\" target=\"_blank\">link</a>";
    Case const cases[] = {
        {"a thousand window.open in a loop", "<div id=\"fill\"></div>",
         "for (let i = 0; i < 1000; ++i) if (window.open('" + target + "')) ++opened;", 1},
        {"window.open from a link to a new window", link, "if (window.open('" + target + "')) ++opened;", 1},
        {"a link to a new window alone", link, "", 0},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string const path = "/one-window/" + std::to_string(++serial);
        Site().Serve(path,
                     FillingPage("clicks", c.element,
                                 "let clicks = 0; document.getElementById('fill').onclick = () => {"
                                 "  let opened = 0;" +
                                     c.onClick + "  document.title = 'opened ' + opened + ' at click ' + ++clicks; };"),
                     "text/html; charset=utf-8");
        WebViewOf(0).Navigate(Uri(Site().Url(path)));
        ASSERT_TRUE(WaitForTitle(0, "clicks"));
        // Each click of the person's opens one window, and no more.
        for (int click = 1; click <= 2; ++click) {
            SCOPED_TRACE("click " + std::to_string(click));
            double const before = TreePrivateDirtyMiB();
            ASSERT_TRUE(ClickMiddleOfPage(0));
            std::string const answer =
                "opened " + std::to_string(c.windowsOpened) + " at click " + std::to_string(click);
            ASSERT_TRUE(PumpUntil([&] { return EngineTitle(EngineView(0)) == answer; })) << EngineTitle(EngineView(0));
            ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
            ASSERT_TRUE(WaitForTitle(1, "target"));
            if (click == 1) {
                // Whatever the calls past the first left behind has grown by now.
                PumpUntil([] { return false; }, 3s);
                std::cout << c.what << ": the process tree's private dirty memory " << before
                          << " MiB before the click, " << TreePrivateDirtyMiB() << " MiB 3 s after its tab loaded"
                          << std::endl;
            }
            EXPECT_EQ(Page().TabsPivot.Items().Size(), 2u);
            EXPECT_EQ(EngineUri(EngineView(0)), Site().Url(path)) << "the clicked page stays";
            Page().CloseTab(Tab(1));
            Page().TabsPivot.SelectedIndex(0);
        }
    }
}

TEST_F(HostilePageTest, APageTheTopPageMadeItselfIsNotShownInItsTab)
{
    // The page waits for its load event before it leaves, and the blob has a title of its own,
    // "blob", that would show in the tab if it were let in.
    Home().Serve("/to-blob",
                 HtmlPage("maker", "<script>addEventListener('load', () => location.href = URL.createObjectURL("
                                   "new Blob(['<title>blob</title>shown'], {type: 'text/html'})));</script>"),
                 "text/html; charset=utf-8");
    bool refused = false;
    WebViewOf(0).NavigationCompleted([&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
        // Once set it stays set: the maker page's own success leaves it false, and no later
        // success can hide a failure.
        refused = refused || !args.IsSuccess();
    });
    Open("/to-blob", "maker");
    ASSERT_TRUE(PumpUntil([&] { return refused; }));
    // Engine, tab title and Source() are checked apart, since each could have moved to the blob
    // without the others.
    EXPECT_EQ(EngineUri(EngineView(0)), HomeAddress() + "/to-blob");
    EXPECT_EQ(TitleOf(0), "maker");
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress() + "/to-blob");
}

// Private memory of this process, the browser's UI process.
double PrivateDirtyMiB()
{
    FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
    // Without this file every reading is 0, and so is the difference between any two.
    if (!rollup)
        return 0;
    char line[256];
    double total = 0;
    while (std::fgets(line, sizeof line, rollup)) {
        long kib = 0;
        // Only the Private_Dirty line converts a number; 2048 kB there adds 2 MiB.
        if (std::sscanf(line, "Private_Dirty: %ld kB", &kib) == 1)
            total += double(kib) / 1024;
    }
    std::fclose(rollup);
    return total;
}

TEST_F(HostilePageTest, AHugeTitleIsCutBeforeItReachesTheTab)
{
    // 5 MiB of "Ж" (two bytes each).
    Home().Serve("/huge-title", HtmlPage("x", "<script>document.title = 'Ж'.repeat(5 * 1024 * 1024 / 2);</script>"),
                 "text/html; charset=utf-8");
    std::string shown;
    // The cut is counted in characters, not bytes: 300 letters of two bytes and an ellipsis of
    // three make 603 bytes.
    for (int i = 0; i < 300; ++i)
        shown += "Ж";
    shown += "…";

    // How long the UI process went without running a timer due every 20 ms.
    LoopWatch loop(20ms);
    double const before = PrivateDirtyMiB();
    gint64 const start = g_get_monotonic_time();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/huge-title"));
    ASSERT_TRUE(WaitForTitle(0, shown));
    // The monotonic clock counts microseconds, hence the division by 1000 where it is printed.
    gint64 const shownAfter = g_get_monotonic_time() - start;
    // Whatever the toolkit does with the title happens within this second.
    PumpUntil([] { return false; }, 1s);
    double const with = PrivateDirtyMiB();
    // Leaving the page before the last reading tells memory that goes with the page from memory
    // the browser keeps.
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/"));
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    double const after = PrivateDirtyMiB();
    loop.Stop();
    // The times are printed but not checked; only the memory readings are held to a limit.
    std::cout << "a 5 MiB title: shown after " << shownAfter / 1000 << " ms, the UI's longest pause "
              << loop.LongestGap().count() / 1000 << " ms; private dirty memory " << before << " MiB before, " << with
              << " MiB with the page, " << after << " MiB after leaving it" << std::endl;

    // The tab's header is a panel whose first child is the title's text block, which leads to the
    // toolkit label checked below.
    auto title = Tab(0).Header().as<ui::StackPanel>().Children().GetAt(0).as<ui::TextBlock>();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/huge-title"));
    ASSERT_TRUE(WaitForTitle(0, shown));
    EXPECT_EQ(WebViewOf(0).DocumentTitle(), shown);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(WidgetOf(title))), shown.c_str());
    // The engine keeps its own copy of the title; the browser adds none of
    // that size. Freed memory sits in the address sanitizer's quarantine.
    if (!addressSanitizer) {
        // Both limits are on growth since the reading before the load, so what earlier tests left
        // in the process does not count.
        EXPECT_LT(with - before, 150.0);
        EXPECT_LT(after - before, 150.0);
    }
}

TEST_F(HostilePageTest, APageThatDownloadsWithNobodyThereAsksOnceAndEachAnswerDoesWhatItSays)
{
    struct Case {
        char const* answer;
        bool allowed;
    };
    Case const cases[] = {{"Разрешить", true}, {"Запретить", false}};
    int reported = 0;
    WebViewOf(0).UnviewableContentIdentified([&](ui::WebView const&, auto const&) { ++reported; });
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each of twenty hidden frames follows a download link of its own at
        // once (links followed in one frame would cut each other short).
        std::string const round = std::to_string(++serial);
        std::string frames;
        for (int i = 1; i <= 20; ++i) {
            std::string path = "/files/" + round + "/flood-" + std::to_string(i) + ".bin";
            Site().Serve(path, "flood " + std::to_string(i), "application/octet-stream");
            frames += "<iframe hidden srcdoc=\"<a href='" + path +
                      "' download></a><script>document.links[0].click()"
                      "</script>\"></iframe>";
        }
        Site().Serve("/files/" + round + "/later.bin", "later", "application/octet-stream");
        Site().Serve("/files/" + round + "/clicked.bin", "clicked", "application/octet-stream");
        std::string const page = "/flood/" + round;
        Site().Serve(page,
                     FillingPage("flood", frames + "<a id=\"fill\" href=\"/files/" + round +
                                              "/clicked.bin\" download>download</a>"),
                     "text/html; charset=utf-8");

        std::set<std::string> const before = DownloadedNames();
        auto added = [&] {
            std::vector<std::string> names;
            for (auto const& name : DownloadedNames())
                if (!before.count(name))
                    names.push_back(name);
            return names;
        };
        struct Seen {
            WebKitWebView* view;
            int started = 0;
        } seen{EngineView(0)};
        gulong watch = g_signal_connect(platform::engine::SharedNetworkSession(), "download-started",
                                        G_CALLBACK(+[](WebKitNetworkSession*, WebKitDownload* download, gpointer data) {
                                            auto* seen = static_cast<Seen*>(data);
                                            seen->started += webkit_download_get_web_view(download) == seen->view;
                                        }),
                                        &seen);
        reported = 0;
        // Every run ends in its completion dialog, closed here as it comes.
        int completed = 0;
        auto settled = [&](int runs) {
            return PumpUntil([&] {
                if (auto dialog = MessageDialogDriver::Find()) {
                    EXPECT_EQ(dialog->Heading(), "Загрузка завершена") << dialog->Content();
                    dialog->Click("Отмена");
                    completed += PumpUntil([&] { return !dialog->IsOpen(); });
                }
                return completed == runs && int(added().size()) == runs && reported == runs;
            });
        };
        auto question = [&] { return PageQuestionDriver::Find(WebViewOf(0)); };

        // The keyboard on the page, where the question may take it.
        WebViewOf(0).Focus(ui::FocusState::Programmatic);
        testing::internal::CaptureStderr();
        WebViewOf(0).Navigate(Uri(Site().Url(page)));
        bool const allStarted = PumpUntil([&] { return seen.started >= 20 && question(); });
        ASSERT_TRUE(allStarted) << seen.started << " downloads began";
        // One by itself, as a page may; the others wait for the answer.
        EXPECT_TRUE(settled(1));
        auto asked = question();
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->Text(), "Сайт 127.0.0.1:" + std::to_string(Site().Port()) + " хочет скачать несколько файлов");
        EXPECT_EQ(asked->ButtonLabels(), (std::vector<std::string>{"Разрешить", "Запретить"}));
        EXPECT_EQ(asked->FocusedButton(), "Запретить") << "a key pressed by chance refuses";
        ASSERT_TRUE(asked->Click(c.answer));
        EXPECT_FALSE(question()) << "asked once";
        EXPECT_TRUE(settled(c.allowed ? 20 : 1)) << reported << " of 20";
        for (auto const& name : added())
            EXPECT_TRUE(name.starts_with("flood-")) << name;

        // The page downloads once more by itself: as it was answered, and
        // never without a word.
        PageScriptResult(EngineView(0), "{ const a = document.createElement('a'); a.href = '/files/" + round +
                                            "/later.bin'; a.download = ''; document.body.appendChild(a); "
                                            "a.click(); 'followed' }");
        ASSERT_TRUE(PumpUntil([&] { return seen.started == 21; }));
        if (c.allowed) {
            EXPECT_TRUE(settled(21));
            EXPECT_FALSE(question());
        } else {
            ASSERT_TRUE(PumpUntil([&] { return question() && question()->IsNotice(); }));
            EXPECT_EQ(question()->Text(), "Сайту 127.0.0.1:" + std::to_string(Site().Port()) +
                                              " запрещено скачивать несколько файлов. Не скачано файлов: 1");
            EXPECT_EQ(question()->ButtonLabels(), std::vector<std::string>{"Закрыть"});
            EXPECT_EQ(reported, 1);
        }
        std::string const stderrText = testing::internal::GetCapturedStderr();
        std::string const named = "downloads that " + Site().Url(page) + " started without the user's action";
        std::size_t const first = stderrText.find(named);
        if (c.allowed) {
            EXPECT_EQ(first, std::string::npos) << stderrText;
        } else {
            EXPECT_NE(first, std::string::npos) << stderrText;
            EXPECT_EQ(stderrText.find(named, first + 1), std::string::npos) << "named once: " << stderrText;
        }

        // The person's own click still downloads, whatever the page was told.
        int const runs = c.allowed ? 22 : 2;
        ASSERT_TRUE(ClickMiddleOfPage(0));
        EXPECT_TRUE(settled(runs));
        EXPECT_EQ(reported, runs);

        g_signal_handler_disconnect(platform::engine::SharedNetworkSession(), watch);
        for (auto const& name : added())
            std::filesystem::remove(DownloadsFolder() / name);
    }
}

// Script dialogs that got past the browser, each shown as a question over
// the page and taken away again unanswered, as nobody would answer it (a
// page gone answers as a dismissal, which is no person answering); and all
// that any page asked for, shown or not.
struct Reader {
    explicit Reader(ui::WebView view) : view(std::move(view)) {}

    ui::WebView view;
    int read = 0;
    ScriptDialogsAsked asked;

    // Runs the loop until `done` holds, reading every question meanwhile.
    bool ReadUntil(std::function<bool()> const& done)
    {
        return PumpUntil([&] {
            if (auto question = PageQuestionDriver::Find(view)) {
                ++read;
                platform::web::Tab::Of(EngineViewOf(view))->Question().PageGone();
            }
            return done();
        });
    }
};

bool ShowsQuestion(ui::WebView const& view)
{
    return PageQuestionDriver::Find(view).has_value();
}

TEST_F(HostilePageTest, AfterThreeScriptDialogsInARowThePageGetsTheAnswersOfADismissal)
{
    Home().Serve("/asking",
                 HtmlPage("asking", "<script>addEventListener('load', () => {"
                                    "  for (let i = 0; i < 3; ++i) alert(i);"
                                    "  const answers = [confirm('sure?'), String(prompt('name?', 'default'))];"
                                    "  alert('again');"
                                    "  document.title = answers.join(' ');"
                                    "});</script>"),
                 "text/html; charset=utf-8");
    Reader reader(WebViewOf(0));
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/asking"));
    ASSERT_TRUE(reader.ReadUntil([&] { return EngineTitle(EngineView(0)) == "false null"; }))
        << EngineTitle(EngineView(0)) << " after " << reader.read << " dialogs";
    EXPECT_EQ(reader.read, 3);
}

TEST_F(HostilePageTest, AnAlertLoopNeverKeepsThePersonFromLeaving)
{
    Home().Serve("/alert-loop",
                 HtmlPage("loop", "<script>addEventListener('load', () => {"
                                  "  for (let n = 0; ; ++n) alert(n);"
                                  "});</script>"),
                 "text/html; charset=utf-8");
    Home().Serve("/before-the-loop", HtmlPage("before", "before"), "text/html; charset=utf-8");
    struct Case {
        char const* what;
        bool answered; // the first dialogs are answered; otherwise the first one stays open
        bool back;     // the person goes back rather than typing an address
    };
    Case const cases[] = {
        {"typing an address once the loop's alerts are refused", true, false},
        {"typing an address while the engine shows its first alert", false, false},
        {"going back while the engine shows its first alert", false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        Open("/before-the-loop", "before");
        Reader reader(WebViewOf(0));
        WebViewOf(0).Navigate(Uri(HomeAddress() + "/alert-loop"));
        if (c.answered) {
            // Dozens more went by, unseen.
            ASSERT_TRUE(reader.ReadUntil([&] { return reader.asked.count >= 50; })) << reader.asked.count << " dialogs";
            EXPECT_EQ(reader.read, 3);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return ShowsQuestion(WebViewOf(0)); }));
            EXPECT_EQ(reader.asked.count, 1);
        }

        int const asked = Site().RequestCount("/somewhere-else");
        if (c.back) {
            // The loop page never completed: its tab still reads "before".
            bool back = false;
            auto token = WebViewOf(0).NavigationCompleted(
                [&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
                    back = back || (args.Uri() && args.Uri().RawUri() == HomeAddress() + "/before-the-loop");
                });
            Click(Page().BtnBack);
            ASSERT_TRUE(PumpUntil([&] { return back; }));
            WebViewOf(0).NavigationCompleted(token);
            EXPECT_EQ(TitleOf(0), "before");
        } else {
            TypeAddress(Site().Url("/somewhere-else"));
            ASSERT_TRUE(WaitForTitle(0, "elsewhere"));
            EXPECT_EQ(Site().RequestCount("/somewhere-else"), asked + 1);
        }
        EXPECT_FALSE(ShowsQuestion(WebViewOf(0)));
    }
}

// The print dialog is a toolkit window; the engine waits for it in a loop
// of its own, so the test answers it from a timer.
struct PrintDialogs {
    int opened = 0;
    guint timer = 0;

    void Cancel()
    {
        timer = g_timeout_add(
            50,
            [](gpointer self) -> gboolean {
                auto* dialogs = static_cast<PrintDialogs*>(self);
                for (GtkWindow* window : OpenWindows()) {
                    if (std::strcmp(G_OBJECT_TYPE_NAME(window), "GtkPrintUnixDialog") != 0 ||
                        !gtk_widget_get_visible(GTK_WIDGET(window)))
                        continue;
                    ++dialogs->opened;
                    RespondToDialog(window, GTK_RESPONSE_CANCEL);
                }
                return G_SOURCE_CONTINUE;
            },
            this);
    }
    ~PrintDialogs()
    {
        if (timer)
            g_source_remove(timer);
    }
};

TEST_F(HostilePageTest, PrintingNeedsAClickOnThePageForEachPrintDialog)
{
    // print() returns once its dialog is answered or at once if refused, and the title is set
    // after both calls, so the title tells the test that both are over.
    Home().Serve("/printing",
                 FillingPage("printing", "<div id=\"fill\"></div>",
                             "addEventListener('load', () => { print(); print();"
                             "  document.title = 'printed by itself'; });"
                             "document.getElementById('fill').onclick = () => { print(); print();"
                             "  document.title = 'printed on a click'; };"),
                 "text/html; charset=utf-8");
    PrintDialogs dialogs;
    dialogs.Cancel();
    Open("/printing", "printed by itself");
    // Checked before the click, so that the one dialog counted at the end can only come from the
    // click.
    EXPECT_EQ(dialogs.opened, 0);

    ASSERT_TRUE(ClickMiddleOfPage(0));
    ASSERT_TRUE(PumpUntil([&] { return EngineTitle(EngineView(0)) == "printed on a click"; }));
    EXPECT_EQ(dialogs.opened, 1) << "the first print() opens the dialog; once cancelled, the second opens none";
}

} // namespace
} // namespace quorvi::test
