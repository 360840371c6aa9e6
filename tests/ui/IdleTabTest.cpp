#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/PageQuestionDriver.h"
#include "support/PlatformHooks.h"
#include "support/PrivateMounts.h"
#include "support/Processes.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include "platform/web/SpareWebView.h"
#include "platform/web/Tab.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <sys/mount.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace quorvi::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::foundation::Uri;
using platform::web::Spare;
using platform::web::SpareState;
using Response = LoopbackServer::Response;

// Never from the cache: each load of it reaches the server, which counts them.
Response Fresh(std::string const& title, std::string const& body)
{
    Response response;
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    response.body = HtmlPage(title, body);
    return response;
}

// Two seconds of a test picture in WebM (VP8), which the engine's own
// plugins play; "" when it cannot be made.
std::string MakeClip()
{
    gchar* made = g_dir_make_tmp("quorvi-idle-clip-XXXXXX", nullptr);
    if (!made)
        return "";
    fs::path folder = made;
    g_free(made);
    fs::path file = folder / "clip.webm";
    bool ran = RunProgram({"gst-launch-1.0", "-q", "videotestsrc", "num-buffers=30", "!",
                           "video/x-raw,width=64,height=48,framerate=15/1", "!", "vp8enc", "deadline=1", "!", "webmmux",
                           "!", "filesink", "location=" + file.string()})
                   .has_value();
    std::ostringstream bytes;
    if (ran)
        bytes << std::ifstream(file, std::ios::binary).rdbuf();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return bytes.str();
}

class IdleTabTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/idle/before", Fresh("Раньше", "раньше"));
        Site().Serve("/idle/page", Fresh("Простаивает", "<p>find me</p>"));
        Site().Serve("/idle/other", Fresh("Другая", "другая"));
        Response cached = Fresh("Из кэша", "из кэша");
        cached.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        Site().Serve("/idle/cached", cached);
        Site().Serve("/idle/opener",
                     Fresh("Открывает",
                           "<style>html,body{margin:0;height:100%}</style>"
                           "<div style='width:100vw;height:100vh' onclick=\"window.open('/idle/opened')\"></div>"));
        Site().Serve("/idle/opened", Fresh("Открыта", "открыта"));
        std::string clip = MakeClip();
        if (!clip.empty())
            Site().Serve("/idle/clip.webm", clip, "video/webm");
        Site().Serve("/idle/video", Fresh("Видео", "<video id=v muted loop autoplay src=/idle/clip.webm></video>"));
        Site().Serve("/idle/sound", Fresh("Звук", "<script>const context = new AudioContext();"
                                                  "const tone = context.createOscillator();"
                                                  "tone.connect(context.destination); tone.start();</script>"));
        Site().Serve("/idle/field", Fresh("Поле", "<form><input id=field value=before></form>"));
        Site().Serve("/idle/editable", Fresh("Правка", "<div id=editable contenteditable>before</div>"));
        // Text that a look at the page's fields misses: in a frame of another
        // site (which tells its parent what it holds), in a textarea whose
        // script keeps its default value the same as its value, in a closed
        // shadow root.
        Site().Serve("/idle/foreign-frame",
                     Fresh("Рамка", "<style>html,body{margin:0;height:100%}"
                                    "iframe{position:fixed;inset:0;width:100%;height:100%;border:0}</style>"
                                    "<input id=outside><iframe src='" +
                                        Home().Url("/idle/editable-frame") +
                                        "'></iframe>"
                                        "<script>addEventListener('message', m => window.typed = m.data)</script>"));
        Home().Serve("/idle/editable-frame",
                     Fresh("Правка в рамке", "<style>html,body{margin:0;height:100%}</style>"
                                             "<div id=editable contenteditable style='height:100%'>before</div>"
                                             "<script>const tell = () => parent.postMessage(editable.textContent, '*');"
                                             "editable.oninput = tell; tell();</script>"));
        Site().Serve("/idle/kept-default",
                     Fresh("Своё значение", "<script>const area = document.createElement('textarea');"
                                            "document.body.append(area);"
                                            "area.oninput = () => { area.defaultValue = area.value; };"
                                            "</script>"));
        Site().Serve("/idle/closed-shadow",
                     Fresh("Тень", "<div id=host></div><script>const shadow = host.attachShadow({mode: 'closed'});"
                                   "shadow.innerHTML = '<textarea></textarea>';"
                                   "const shadowField = shadow.querySelector('textarea');</script>"));
        Site().Serve("/idle/leave-listener", Fresh("Уход", "<script>const leave = e => e.preventDefault();"
                                                           "addEventListener('beforeunload', leave);</script>"));
        Site().Serve("/idle/leave-property", Fresh("Уход", "<script>onbeforeunload = () => 'уйти?';</script>"));
        Site().Serve("/idle/leave-markup", Fresh("Уход", "<script>document.body.setAttribute('onbeforeunload', "
                                                         "\"return 'уйти?'\")</script>"));
        Site().Serve("/idle/long", Fresh("Длинная", "<div style='height:5000px'>длинная</div>"));
        Site().Serve("/idle/shop", Fresh("Магазин", "<form method=post action=/idle/order><input name=n value=1>"
                                                    "</form>"));
        Response order = Fresh("Заказ принят", "принят");
        order.method = "POST";
        Site().Serve("/idle/order", order);
        // Its last piece comes long after every test here is over.
        Response slow = Fresh("Медленная", std::string(64, ' ') + "медленная");
        slow.chunkSize = 64;
        slow.chunkInterval = 60s;
        Site().Serve("/idle/slow", slow);
    }

    void SetUp() override
    {
        _idleTime = IdleTabTime();
        SetIdleTabTime(300ms);
        FocusedBrowserTest::SetUp();
    }

    void TearDown() override
    {
        FocusedBrowserTest::TearDown();
        SetIdleTabTime(_idleTime);
    }

    // Opens the page in a new tab, which is selected, and waits for its title.
    uint32_t Open(std::string const& path, std::string const& title)
    {
        Page().AddNewTab(Site().Url(path));
        uint32_t index = Page().TabsPivot.Items().Size() - 1;
        EXPECT_TRUE(WaitForTitle(index, title)) << path;
        return index;
    }

    WebKitWebView* Engine(uint32_t index) const { return EngineViewOf(WebViewOf(index)); }

    std::string Script(uint32_t index, std::string const& script) const
    {
        return PageScriptResult(Engine(index), script);
    }

    // What the tab's page shows, once it is there again.
    bool Shows(uint32_t index, std::string const& text) const
    {
        return PumpUntil([&] { return Script(index, "document.body.innerText") == text; });
    }

    // A click in the middle of the tab's page, through the X server.
    bool ClickPage(uint32_t index) const { return ClickMiddleOf(GTK_WIDGET(Engine(index))); }

    GtkWidget* FindField(uint32_t index) const
    {
        return Descendant(WidgetOf(WebViewOf(index)), [](GtkWidget* widget) { return GTK_IS_SEARCH_ENTRY(widget); });
    }

    std::chrono::milliseconds _idleTime{};
};

TEST_F(IdleTabTest, ATabOutOfSightEndsItsProcessKeepsItsPlaceAndLoadsOnceWhenShown)
{
    // The home tab, out of sight meanwhile, stays: only one process ends.
    SetIdleTabTime(1h);
    uint32_t tab = Open("/idle/before", "Раньше");
    WebViewOf(tab).Navigate(Uri(Site().Url("/idle/page")));
    ASSERT_TRUE(WaitForTitle(tab, "Простаивает"));
    ASSERT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    int const webProcesses = DescendantsNamed("WebKitWebProces");
    int const sandboxes = DescendantsNamed("bwrap");
    int const loads = Site().RequestCount("/idle/page");
    std::optional<WebKitWebProcessTerminationReason> ended;
    gulong watch =
        g_signal_connect(Engine(tab), "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
                             *static_cast<std::optional<WebKitWebProcessTerminationReason>*>(data) = reason;
                         }),
                         &ended);

    SetIdleTabTime(300ms);
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
    // The home tab, out of sight once the tab is shown again, stays.
    SetIdleTabTime(1h);
    EXPECT_EQ(ended, WEBKIT_WEB_PROCESS_TERMINATED_BY_API);
    g_signal_handler_disconnect(Engine(tab), watch);
    // The process is gone, and the sandbox it ran in.
    EXPECT_TRUE(PumpUntil([&] { return DescendantsNamed("WebKitWebProces") == webProcesses - 1; }))
        << DescendantsNamed("WebKitWebProces") << " web processes, " << webProcesses << " before";
    EXPECT_TRUE(PumpUntil([&] { return DescendantsNamed("bwrap") <= sandboxes - 2; }))
        << DescendantsNamed("bwrap") << " sandbox processes, " << sandboxes << " before";
    // No crash: nothing is loaded again, no error page comes, and the tab
    // keeps its title, its address and its history.
    EXPECT_FALSE(PumpUntil([&] { return Site().RequestCount("/idle/page") != loads; }, 1s));
    EXPECT_FALSE(webkit_web_view_is_loading(Engine(tab)));
    EXPECT_EQ(TitleOf(tab), "Простаивает");
    EXPECT_EQ(WebViewOf(tab).Source().RawUri(), Site().Url("/idle/page"));
    EXPECT_TRUE(WebViewOf(tab).CanGoBack());

    // Shown again, it is loaded once, where it was.
    Page().TabsPivot.SelectedIndex(int32_t(tab));
    EXPECT_TRUE(Shows(tab, "find me"));
    EXPECT_EQ(Site().RequestCount("/idle/page"), loads + 1);
    EXPECT_FALSE(IsUnloaded(WebViewOf(tab)));
    EXPECT_TRUE(PumpUntil([&] { return Page().UrlTextBox.Text() == Site().Url("/idle/page"); }))
        << Page().UrlTextBox.Text();
    EXPECT_EQ(TitleOf(tab), "Простаивает");
    // Loaded again, it lets the ended process's D-Bus proxy go.
    EXPECT_TRUE(PumpUntil([] { return DescendantsNamed("xdg-dbus-proxy") <= DescendantsNamed("WebKitWebProces"); }))
        << DescendantsNamed("xdg-dbus-proxy") << " D-Bus proxies for " << DescendantsNamed("WebKitWebProces")
        << " web processes";
    WebViewOf(tab).GoBack();
    EXPECT_TRUE(WaitForTitle(tab, "Раньше"));

    // The engine keeps the ended process's D-Bus proxy for as long as its
    // tab is open; once the tab is closed, no proxy outlives its process.
    Page().CloseTab(Tab(tab));
    EXPECT_TRUE(PumpUntil([] { return DescendantsNamed("xdg-dbus-proxy") <= DescendantsNamed("WebKitWebProces"); }))
        << DescendantsNamed("xdg-dbus-proxy") << " D-Bus proxies for " << DescendantsNamed("WebKitWebProces")
        << " web processes";
}

TEST_F(IdleTabTest, AnUnloadedPageTheCacheHoldsComesBackWithoutAskingTheSiteAgain)
{
    uint32_t tab = Open("/idle/cached", "Из кэша");
    int const loads = Site().RequestCount("/idle/cached");
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));

    Page().TabsPivot.SelectedIndex(int32_t(tab));
    EXPECT_TRUE(Shows(tab, "из кэша"));
    EXPECT_EQ(Site().RequestCount("/idle/cached"), loads);
    EXPECT_EQ(TitleOf(tab), "Из кэша");
}

TEST_F(IdleTabTest, AnUnloadedTabShownWhileNoProcessCanStartSaysSoAndLoadsWhenAskedOnceOneCan)
{
    QUORVI_RUN_IN_PRIVATE_MOUNTS();
    uint32_t tab = Open("/idle/page", "Простаивает");
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
    int const loads = Site().RequestCount("/idle/page");

    // Another program deletes the display's sockets: the toolkit keeps its
    // connection, but a new sandbox could not bind the socket, and the
    // engine would abort the browser on the failed start.
    std::string const sockets = "/tmp/.X11-unix";
    if (std::string why = MountTmpfs(sockets, "mode=1777"); !why.empty())
        GTEST_SKIP() << why;
    Page().TabsPivot.SelectedIndex(int32_t(tab));
    std::optional<PageQuestionDriver> notice;
    ASSERT_TRUE(PumpUntil([&] { return (notice = PageQuestionDriver::Find(WebViewOf(tab))) && notice->IsShown(); }));
    EXPECT_TRUE(notice->IsNotice());
    EXPECT_EQ(notice->Text(), "Страница не загружена: браузер не может запустить для неё процесс, потому что не может "
                              "подключиться к экрану.");
    EXPECT_EQ(notice->ButtonLabels(), (std::vector<std::string>{"Загрузить снова", "Скрыть"}));
    EXPECT_TRUE(IsUnloaded(WebViewOf(tab)));
    EXPECT_EQ(Site().RequestCount("/idle/page"), loads);

    // Asked again while it still cannot, by the notice or by F5: the same
    // one notice.
    ASSERT_TRUE(notice->Click("Загрузить снова"));
    ASSERT_TRUE(PumpUntil([&] { return (notice = PageQuestionDriver::Find(WebViewOf(tab))) && notice->IsShown(); }));
    ASSERT_TRUE(PressKeys("F5"));
    PumpPending();
    ASSERT_TRUE(PumpUntil([&] { return (notice = PageQuestionDriver::Find(WebViewOf(tab))) && notice->IsShown(); }));
    EXPECT_TRUE(IsUnloaded(WebViewOf(tab)));
    EXPECT_EQ(Site().RequestCount("/idle/page"), loads);

    // A new tab takes the process kept ready for it, which had started:
    // it loads, and no other is started for the next.
    Click(Page().BtnNewTab);
    EXPECT_TRUE(WaitForTitle(tab + 1, "Домашняя"));
    PumpPending();
    EXPECT_EQ(Spare(), SpareState::None);
    // The next has none to take: its page is not loaded, and it says why.
    Click(Page().BtnNewTab);
    uint32_t added = Page().TabsPivot.Items().Size() - 1;
    ASSERT_EQ(added, tab + 2);
    std::optional<PageQuestionDriver> told;
    EXPECT_TRUE(PumpUntil([&] { return (told = PageQuestionDriver::Find(WebViewOf(added))) && told->IsShown(); }));
    Page().TabsPivot.SelectedIndex(int32_t(tab));
    ASSERT_TRUE(PumpUntil([&] { return (notice = PageQuestionDriver::Find(WebViewOf(tab))) && notice->IsShown(); }));

    // The sockets back: asked, the page loads where it was, once.
    ASSERT_EQ(::umount2(sockets.c_str(), MNT_DETACH), 0);
    ASSERT_TRUE(notice->Click("Загрузить снова"));
    EXPECT_TRUE(Shows(tab, "find me"));
    EXPECT_EQ(Site().RequestCount("/idle/page"), loads + 1);
    EXPECT_FALSE(PageQuestionDriver::Find(WebViewOf(tab)) && PageQuestionDriver::Find(WebViewOf(tab))->IsShown());
}

TEST_F(IdleTabTest, APageAndTheTabItOpenedGoTogetherOnceBothAreOutOfSight)
{
    uint32_t opener = Open("/idle/opener", "Открывает");
    ASSERT_TRUE(ClickPage(opener));
    uint32_t opened = opener + 1;
    ASSERT_TRUE(WaitForTitle(opened, "Открыта"));
    int const loads = Site().RequestCount("/idle/opener") + Site().RequestCount("/idle/opened");
    auto loadedAgain = [&] {
        return Site().RequestCount("/idle/opener") + Site().RequestCount("/idle/opened") != loads;
    };

    // The opener is out of sight, but its process may be the one the
    // opened page, on screen, runs in.
    EXPECT_FALSE(PumpUntil([&] { return IsUnloaded(WebViewOf(opener)); }, 1500ms));
    EXPECT_EQ(Script(opened, "document.body.innerText"), "открыта");

    Page().TabsPivot.SelectedIndex(0);
    EXPECT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(opener)) && IsUnloaded(WebViewOf(opened)); }));
    EXPECT_FALSE(PumpUntil(loadedAgain, 1s));
    EXPECT_EQ(TitleOf(opener), "Открывает");
    EXPECT_EQ(TitleOf(opened), "Открыта");

    // Each comes back when shown, and only then.
    Page().TabsPivot.SelectedIndex(int32_t(opened));
    EXPECT_TRUE(Shows(opened, "открыта"));
    EXPECT_TRUE(IsUnloaded(WebViewOf(opener)));
    EXPECT_EQ(Site().RequestCount("/idle/opener") + Site().RequestCount("/idle/opened"), loads + 1);
}

TEST_F(IdleTabTest, APageThatWouldLoseSomethingIsNeverUnloaded)
{
    struct Row {
        char const* what;
        char const* path;
        char const* title;
        // What the person or the page does once it has loaded, in its tab.
        std::function<void(uint32_t tab)> keep;
        // What lets it go again; none when nothing does.
        std::function<void(uint32_t tab)> release;
        bool staysSelected = false;
        // Whether its page runs scripts meanwhile.
        bool answers = true;
    };
    // What the person types where: `focus` is a script, or null for a click
    // in the middle of the page (a frame) once `read` gives "before";
    // `paste` puts the text on the clipboard and presses Ctrl+V; `then` is a
    // script run after; `read` gives what the page holds, which then has
    // the text in it.
    struct Typing {
        char const* focus;
        char const* text;
        char const* read;
        bool paste = false;
        char const* then = nullptr;
    };
    auto type = [&](uint32_t tab, Typing const& typing) {
        WebViewOf(tab).Focus(platform::ui::FocusState::Programmatic);
        if (typing.focus)
            Script(tab, std::string(typing.focus) + ", ''");
        else if (PumpUntil([&] { return Script(tab, typing.read) == "before"; }) && ClickPage(tab))
            // The engine takes keys in a queue of their own, which can pass the click.
            ASSERT_TRUE(PumpUntil([&] { return Script(tab, "document.activeElement.localName") == "iframe"; }));
        else
            FAIL() << "nothing to click on";
        if (typing.paste) {
            gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()), typing.text);
            ASSERT_TRUE(PressKeys("ctrl+v"));
        } else {
            ASSERT_TRUE(TypeText(typing.text));
        }
        ASSERT_TRUE(PumpUntil([&] { return Script(tab, typing.read).find(typing.text) != std::string::npos; }))
            << Script(tab, typing.read);
        if (typing.then)
            Script(tab, std::string(typing.then) + ", ''");
    };
    auto typeInto = [&](uint32_t tab, std::string const& element) {
        std::string focus = element + ".focus()";
        std::string read = element + ".value || " + element + ".textContent";
        type(tab, {focus.c_str(), "typed", read.c_str()});
    };
    auto typeIntoForeignFrame = [&](uint32_t tab) {
        type(tab, {nullptr, "typed", "window.typed", false, "outside.focus()"});
    };
    auto pasteIntoForeignFrame = [&](uint32_t tab) {
        type(tab, {nullptr, "вставлено", "window.typed", true, "outside.focus()"});
    };
    auto typeIntoKeptDefault = [&](uint32_t tab) { type(tab, {"area.focus()", "typed", "area.value"}); };
    auto typeIntoClosedShadowRoot = [&](uint32_t tab) {
        type(tab, {"shadowField.focus()", "typed", "shadowField.value"});
    };
    // What the person typed went with the page.
    auto showAnotherPage = [&](uint32_t tab) {
        WebViewOf(tab).Navigate(Uri(Site().Url("/idle/other")));
        ASSERT_TRUE(WaitForTitle(tab, "Другая"));
    };
    Row const rows[] = {
        {"a muted looping video plays", "/idle/video", "Видео",
         [&](uint32_t tab) {
             ASSERT_TRUE(PumpUntil([&] { return Script(tab, "v.currentTime > 0 && !v.paused") == "true"; }))
                 << "the clip does not play: " << Script(tab, "v.error && v.error.code");
         },
         // Paused out of sight, it would count as the engine's pause.
         [&](uint32_t tab) { Script(tab, "v.remove()"); }},
        {"a sound plays (WebAudio)", "/idle/sound", "Звук",
         [&](uint32_t tab) {
             Script(tab, "context.resume()");
             ASSERT_TRUE(PumpUntil([&] { return webkit_web_view_is_playing_audio(Engine(tab)); }));
         },
         [&](uint32_t tab) { Script(tab, "context.close()"); }},
        {"text typed into a field", "/idle/field", "Поле", [&](uint32_t tab) { typeInto(tab, "field"); },
         showAnotherPage},
        {"a content-editable element edited", "/idle/editable", "Правка",
         [&](uint32_t tab) { typeInto(tab, "editable"); }, nullptr},
        // Only the keys tell of these: the check cannot read another site's frame.
        {"text typed into a frame of another site, the focus out of it since", "/idle/foreign-frame", "Рамка",
         typeIntoForeignFrame, showAnotherPage},
        {"text pasted into it", "/idle/foreign-frame", "Рамка", pasteIntoForeignFrame, showAnotherPage},
        {"text typed into a textarea that keeps it as its default", "/idle/kept-default", "Своё значение",
         typeIntoKeptDefault, showAnotherPage},
        {"text typed into a closed shadow root", "/idle/closed-shadow", "Тень", typeIntoClosedShadowRoot,
         showAnotherPage},
        {"a beforeunload listener", "/idle/leave-listener", "Уход", nullptr,
         [&](uint32_t tab) { Script(tab, "removeEventListener('beforeunload', leave), ''"); }},
        {"a beforeunload handler property", "/idle/leave-property", "Уход", nullptr,
         [&](uint32_t tab) { Script(tab, "onbeforeunload = null, ''"); }},
        {"a beforeunload handler in the markup", "/idle/leave-markup", "Уход", nullptr,
         [&](uint32_t tab) { Script(tab, "document.body.removeAttribute('onbeforeunload'), ''"); }},
        {"the answer to a form sent with POST", "/idle/shop", "Магазин",
         [&](uint32_t tab) {
             Script(tab, "document.forms[0].submit()");
             ASSERT_TRUE(WaitForTitle(tab, "Заказ принят"));
         },
         nullptr},
        {"a script dialog shown", "/idle/other", "Другая",
         [&](uint32_t tab) {
             webkit_web_view_evaluate_javascript(Engine(tab), "alert('подождите')", -1, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr);
             ASSERT_TRUE(PumpUntil([&] { return PageQuestionDriver::Find(WebViewOf(tab)).has_value(); }));
         },
         // Out of sight, as Esc on it would.
         [&](uint32_t tab) { platform::web::Tab::Of(Engine(tab))->Question().Refuse(); }, false, false},
        {"a page still loading", "/idle/slow", nullptr,
         [&](uint32_t tab) {
             ASSERT_TRUE(PumpUntil(
                 [&] { return webkit_web_view_is_loading(Engine(tab)) && Site().RequestCount("/idle/slow") > 0; }));
         },
         nullptr, false, false},
        {"the selected tab", "/idle/other", "Другая", nullptr, [&](uint32_t) { Page().TabsPivot.SelectedIndex(0); },
         true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        // A tab that may go, to show that time enough has passed.
        uint32_t control = Open("/idle/before", "Раньше");
        uint32_t tab = control + 1;
        Page().AddNewTab(Site().Url(row.path));
        if (row.title) {
            ASSERT_TRUE(WaitForTitle(tab, row.title));
        }
        if (row.keep) {
            ASSERT_NO_FATAL_FAILURE(row.keep(tab));
        }
        // Anything loaded again would have lost this.
        if (row.answers)
            Script(tab, "window.marker = 'kept'");
        if (!row.staysSelected)
            Page().TabsPivot.SelectedIndex(0);
        EXPECT_TRUE(PumpUntil([&] {
            return IsUnloaded(WebViewOf(control)) && (row.staysSelected || TimesKeptLoaded(WebViewOf(tab)) >= 2);
        }));
        EXPECT_FALSE(IsUnloaded(WebViewOf(tab)));
        if (row.answers) {
            EXPECT_EQ(Script(tab, "window.marker"), "kept");
        }

        // Once nothing is lost, the page goes too.
        if (row.release) {
            row.release(tab);
            EXPECT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
        }
        Page().CloseTab(Tab(tab));
        Page().CloseTab(Tab(control));
    }
}

TEST_F(IdleTabTest, KeysThatOnlyScrollThePageDoNotKeepIt)
{
    uint32_t tab = Open("/idle/long", "Длинная");
    WebViewOf(tab).Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("Page_Down space Down End", [&] {
        return Script(tab, "scrollY + innerHeight >= document.documentElement.scrollHeight - 1") == "true";
    }));
    Page().TabsPivot.SelectedIndex(0);
    EXPECT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
}

TEST_F(IdleTabTest, AnUnloadedTabKeepsItsZoomAndFindTextAndClosesAndTheSpareProcessStaysReady)
{
    uint32_t tab = Open("/idle/page", "Простаивает");
    int const width = std::stoi(Script(tab, "innerWidth"));
    WebViewOf(tab).Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+equal", [&] { return webkit_web_view_get_zoom_level(Engine(tab)) > 1; }));
    ASSERT_TRUE(PumpUntil([&] { return std::stoi(Script(tab, "innerWidth")) < width; }));
    int const zoomedWidth = std::stoi(Script(tab, "innerWidth"));
    auto selection = [&] { return Script(tab, "getSelection().toString()"); };
    ASSERT_TRUE(Press("ctrl+f", [&] { return gtk_widget_get_mapped(FindField(tab)); }));
    ASSERT_TRUE(TypeText("find"));
    ASSERT_TRUE(PumpUntil([&] { return selection() == "find"; })) << selection();

    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
    Page().TabsPivot.SelectedIndex(int32_t(tab));
    ASSERT_TRUE(Shows(tab, "find me"));
    EXPECT_EQ(Script(tab, "innerWidth"), std::to_string(zoomedWidth));
    // The find field still holds its text, and finds it on the page loaded again.
    WebViewOf(tab).Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+f", [&] {
        GtkWidget* focus = Focused();
        return focus && (focus == FindField(tab) || gtk_widget_is_ancestor(focus, FindField(tab)));
    }));
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(FindField(tab))), "find");
    EXPECT_TRUE(PumpUntil([&] { return selection() == "find"; })) << selection();
    EXPECT_TRUE(Press("Return", [&] { return selection() == "find"; })) << selection();

    // The process kept ready for a new tab is there, and taken.
    EXPECT_TRUE(PumpUntil([] { return Spare() == SpareState::Waiting; }));
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(tab + 1, "Домашняя"));

    // Closed while unloaded, the tab just goes.
    ASSERT_TRUE(PumpUntil([&] { return IsUnloaded(WebViewOf(tab)); }));
    Click(CloseButtonOf(Tab(tab)));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), tab + 1);
    EXPECT_EQ(TitleOf(tab), "Домашняя");
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), int32_t(tab));
}

} // namespace
} // namespace quorvi::test
