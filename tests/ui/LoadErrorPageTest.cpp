#include "support/DialogDriver.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/PlatformHooks.h"
#include "support/Widgets.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/UriDisplayForm.h"

#include <gdk/gdkkeysyms.h>
#include <gio/gio.h>
#include <webkit/webkit.h>

#include <sys/socket.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using platform::foundation::FromUserData;
using platform::foundation::GErrorOut;
using platform::foundation::GObjectPtr;
using platform::foundation::ToUserData;

constexpr char const* failedTitle = "Не удалось открыть страницу";
constexpr char const* untrustedTitle = "Соединение не защищено";

// A server on loopback that answers nothing: once a request is in, it
// resets the connection, or keeps it open without a word.
class MuteServer {
public:
    enum class Then { Reset, Wait };

    explicit MuteServer(Then then)
        : _service(GObjectPtr<GSocketService>::Adopt(g_socket_service_new())), _state(std::make_shared<State>())
    {
        _state->then = then;
        GErrorOut error;
        auto loopback = GObjectPtr<GInetAddress>::Adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto any = GObjectPtr<GSocketAddress>::Adopt(g_inet_socket_address_new(loopback.get(), 0));
        GSocketAddress* bound = nullptr;
        if (!g_socket_listener_add_address(G_SOCKET_LISTENER(_service.get()), any.get(), G_SOCKET_TYPE_STREAM,
                                           G_SOCKET_PROTOCOL_TCP, nullptr, &bound, error.get()))
            throw std::runtime_error("The mute server cannot listen: " + error.Message());
        _port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
        g_object_unref(bound);
        g_signal_connect(_service.get(), "incoming", G_CALLBACK(&MuteServer::OnIncoming), this);
    }
    ~MuteServer()
    {
        g_cancellable_cancel(_state->cancellable.get());
        g_socket_service_stop(_service.get());
        g_socket_listener_close(G_SOCKET_LISTENER(_service.get()));
        g_signal_handlers_disconnect_by_data(_service.get(), this);
    }
    MuteServer(MuteServer const&) = delete;
    MuteServer& operator=(MuteServer const&) = delete;

    std::string Url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // How many requests came in so far.
    int Requests() const { return _state->requests; }

private:
    struct State {
        Then then = Then::Reset;
        int requests = 0;
        GObjectPtr<GCancellable> cancellable = GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
        std::vector<GObjectPtr<GSocketConnection>> kept;
    };
    struct Reading {
        std::shared_ptr<State> state;
        GObjectPtr<GSocketConnection> connection;
        char request[4096];
    };

    static gboolean OnIncoming(GSocketService*, GSocketConnection* connection, GObject*, gpointer self)
    {
        auto reading = std::make_shared<Reading>();
        reading->state = static_cast<MuteServer*>(self)->_state;
        reading->connection = GObjectPtr<GSocketConnection>::Ref(connection);
        GInputStream* input = g_io_stream_get_input_stream(G_IO_STREAM(connection));
        g_input_stream_read_async(input, reading->request, sizeof reading->request, G_PRIORITY_DEFAULT,
                                  reading->state->cancellable.get(), &MuteServer::OnRead, ToUserData(reading));
        return TRUE;
    }

    static void OnRead(GObject* input, GAsyncResult* result, gpointer data)
    {
        auto reading = FromUserData<Reading>(data);
        GErrorOut error;
        gssize read = g_input_stream_read_finish(G_INPUT_STREAM(input), result, error.get());
        State& state = *reading->state;
        if (read <= 0 || g_cancellable_is_cancelled(state.cancellable.get()))
            return; // the client went away, or the server did
        ++state.requests;
        if (state.then == Then::Wait) {
            state.kept.push_back(reading->connection);
            return;
        }
        // A zero linger time makes the close a reset.
        GSocket* socket = g_socket_connection_get_socket(reading->connection.get());
        struct linger abort = {1, 0};
        setsockopt(g_socket_get_fd(socket), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        g_io_stream_close(G_IO_STREAM(reading->connection.get()), nullptr, nullptr);
    }

    GObjectPtr<GSocketService> _service;
    std::shared_ptr<State> _state;
    uint16_t _port = 0;
};

// A port on loopback whose queue of connections is full: the system takes
// no further connection to it, and a client waits as for a server that does
// not answer.
class UnansweringPort {
public:
    UnansweringPort()
    {
        GErrorOut error;
        auto loopback = GObjectPtr<GInetAddress>::Adopt(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto any = GObjectPtr<GSocketAddress>::Adopt(g_inet_socket_address_new(loopback.get(), 0));
        _listener = GObjectPtr<GSocket>::Adopt(
            g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, error.get()));
        if (!_listener || !g_socket_bind(_listener.get(), any.get(), FALSE, error.get()))
            throw std::runtime_error("No unanswering port: " + error.Message());
        // Room for one connection that nobody takes, and the filler takes it.
        g_socket_set_listen_backlog(_listener.get(), 0);
        auto local = GObjectPtr<GSocketAddress>::Adopt(g_socket_get_local_address(_listener.get(), error.get()));
        _filler = GObjectPtr<GSocket>::Adopt(
            g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, error.get()));
        if (!local || !g_socket_listen(_listener.get(), error.get()) || !_filler ||
            !g_socket_connect(_filler.get(), local.get(), nullptr, error.get()))
            throw std::runtime_error("No unanswering port: " + error.Message());
        _port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local.get()));
    }

    std::string Url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    GObjectPtr<GSocket> _listener;
    GObjectPtr<GSocket> _filler;
    uint16_t _port = 0;
};

// The engine's network process: a child of this process, since the browser
// runs in it. 0 when there is none.
pid_t NetworkProcess()
{
    namespace fs = std::filesystem;
    for (auto const& entry : fs::directory_iterator("/proc")) {
        if (!std::isdigit(static_cast<unsigned char>(entry.path().filename().native()[0])))
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::size_t nameEnd = stat.rfind(')');
        if (stat.find(" (WebKitNetworkPr) ") != std::string::npos && std::atoi(stat.c_str() + nameEnd + 4) == getpid())
            return std::atoi(entry.path().filename().c_str());
    }
    return 0;
}

// What a web view reported as completed, in order.
struct Completion {
    std::string uri;
    std::string title;
    bool isSuccess;
};

// Half a page, then a reset: the page has begun to show when it fails.
LoopbackServer::Response CutShortPage()
{
    LoopbackServer::Response cut;
    cut.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    cut.body = HtmlPage("Оборванная", std::string(100000, 'x'));
    cut.chunked = true;
    cut.chunkSize = 1000;
    cut.cutAfter = 50500;
    cut.reset = true;
    return cut;
}

class LoadErrorPageTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/before", HtmlPage("Прежняя", "прежняя"), "text/html; charset=utf-8");
        Site().Serve("/after", HtmlPage("Следующая", "следующая"), "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        FocusedBrowserTest::SetUp();
        WebViewOf(0).NavigationCompleted(
            [this](ui::WebView const& view, ui::WebViewNavigationCompletedEventArgs const& args) {
                _completions.push_back({args.Uri() ? args.Uri().RawUri() : "", view.DocumentTitle(), args.IsSuccess()});
            });
    }

    // Types the address into the address box and presses Enter, as a person
    // goes somewhere.
    void Type(std::string const& address)
    {
        Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
        Page().UrlTextBox.Text(address);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
    }

    // The page before, from which each failed load starts.
    void OpenPageBefore()
    {
        Type(Site().Url("/before"));
        ASSERT_TRUE(WaitForTitle(0, "Прежняя"));
        ASSERT_EQ(Text(), "прежняя");
    }

    std::string Text() const { return PageScriptResult(EngineViewOf(WebViewOf(0)), "document.body.innerText"); }

    static std::string Shown(std::string const& address)
    {
        return platform::foundation::UriDisplayForm(address).value_or(address);
    }

    std::vector<Completion> _completions;
};

TEST_F(LoadErrorPageTest, AFailedLoadShowsTheAddressAndTheReasonInRussianAndBackAndTypingWorkAfterIt)
{
    LoopbackServer untrusted(LoopbackServer::Security::SelfSignedTls);
    std::string const marker = "содержимое сайта";
    untrusted.Serve("/secret.html", HtmlPage("Сайт", marker), "text/html; charset=utf-8");
    MuteServer resetting(MuteServer::Then::Reset);
    Site().Serve("/cut", CutShortPage());
    struct {
        char const* what;
        std::string address;
        char const* title;
        char const* reason;
    } const rows[] = {
        {"a refused connection", Site().RefusingUrl("/refused"), failedTitle, "соединение отклонено"},
        // A label longer than DNS allows: the C library refuses the name at
        // once and sends no query. A plain name under .invalid is sent to
        // the configured name server like any other.
        {"a name that does not resolve", "http://" + std::string(64, 'x') + ".invalid/", failedTitle,
         "имя сервера не найдено"},
        // The tests trust the servers' certificate for 127.0.0.1 alone.
        {"a certificate nobody trusts", "https://localhost:" + std::to_string(untrusted.Port()) + "/secret.html",
         untrustedTitle, "сертификату сервера нельзя доверять"},
        {"a port the engine blocks", "http://127.0.0.1:25/", failedTitle,
         "браузеру запрещено подключаться к этому порту"},
        {"a connection reset before any answer", resetting.Url("/reset"), failedTitle, "соединение сброшено"},
        {"a page cut short", Site().Url("/cut"), failedTitle, "соединение закрылось раньше, чем пришли все данные"},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
        _completions.clear();

        Type(row.address);
        ASSERT_TRUE(WaitForTitle(0, row.title)) << TitleOf(0);
        std::string text = Text();
        EXPECT_NE(text.find(Shown(row.address) + ": " + row.reason + "."), std::string::npos) << text;
        EXPECT_EQ(text.find(marker), std::string::npos) << text;
        EXPECT_EQ(Page().UrlTextBox.Text(), Shown(row.address));
        // One navigation, which failed: the engine's end of the failed load
        // and the start of the page that replaces it are not reported apart.
        ASSERT_EQ(_completions.size(), 1u);
        EXPECT_EQ(_completions[0].uri, row.address);
        EXPECT_EQ(_completions[0].title, row.title);
        EXPECT_FALSE(_completions[0].isSuccess);

        Click(Page().BtnBack);
        EXPECT_TRUE(WaitForTitle(0, "Прежняя"));
        EXPECT_EQ(Text(), "прежняя");
        EXPECT_EQ(Page().UrlTextBox.Text(), Site().Url("/before"));

        Type(Site().Url("/after"));
        EXPECT_TRUE(WaitForTitle(0, "Следующая"));
        EXPECT_EQ(Text(), "следующая");
    }
    // Nothing of the site under the untrusted certificate was ever asked for.
    EXPECT_EQ(untrusted.RequestCount("/secret.html"), 0);
}

// The engine gives up on a connection the server does not take after 10 s.
// (A server that takes the request and never answers is waited for without
// end: still after 290 s.)
TEST_F(LoadErrorPageTest, AServerThatNeverTakesTheConnectionEndsInATimeout)
{
    UnansweringPort unanswering;
    ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
    _completions.clear();
    std::string address = unanswering.Url("/page.html");
    Type(address);
    // Generous: should the engine open no connection ahead, the system's own
    // limit for a connection applies (two minutes and more).
    ASSERT_TRUE(PumpUntil([&] { return TitleOf(0) == failedTitle; }, std::chrono::seconds(200)));
    std::string text = Text();
    EXPECT_NE(text.find(Shown(address) + ": время ожидания истекло."), std::string::npos) << text;
    ASSERT_EQ(_completions.size(), 1u);
    EXPECT_EQ(_completions[0].uri, address);
    EXPECT_FALSE(_completions[0].isSuccess);
    Click(Page().BtnBack);
    EXPECT_TRUE(WaitForTitle(0, "Прежняя"));
}

TEST_F(LoadErrorPageTest, TheCertificatePageSaysWhatItMeansAndOffersNoWayOn)
{
    LoopbackServer untrusted(LoopbackServer::Security::SelfSignedTls);
    untrusted.Serve("/index.html", HtmlPage("Сайт", "содержимое сайта"), "text/html; charset=utf-8");
    Type("https://localhost:" + std::to_string(untrusted.Port()) + "/index.html");
    ASSERT_TRUE(WaitForTitle(0, untrustedTitle)) << Text();
    std::string text = Text();
    EXPECT_NE(text.find("под видом сайта может оказаться кто угодно"), std::string::npos) << text;
    EXPECT_NE(text.find("перейти на него отсюда нельзя"), std::string::npos) << text;
    EXPECT_EQ(text.find("содержимое сайта"), std::string::npos) << text;
    EXPECT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "String(document.links.length + document.forms.length)"),
              "0");
}

// An error page is the failed address's entry in the history: going back or
// forward to it, or F5 on it, tries that address again.
TEST_F(LoadErrorPageTest, GoingBackOrForwardToAFailedAddressOrReloadingItTriesItAgain)
{
    MuteServer resetting(MuteServer::Then::Reset);
    ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
    for (std::string const& address : {resetting.Url("/reset"), std::string("http://127.0.0.1:1/")}) {
        SCOPED_TRACE(address);
        Type(address);
        ASSERT_TRUE(WaitForTitle(0, failedTitle));
        int requests = resetting.Requests();
        Type(Site().Url("/after"));
        ASSERT_TRUE(WaitForTitle(0, "Следующая"));

        Click(Page().BtnBack);
        EXPECT_TRUE(WaitForTitle(0, failedTitle));
        EXPECT_EQ(Page().UrlTextBox.Text(), Shown(address));
        EXPECT_NE(Text().find(Shown(address)), std::string::npos);
        std::size_t completed = _completions.size();
        EXPECT_TRUE(Press("F5", [&] { return _completions.size() > completed; }));
        EXPECT_EQ(TitleOf(0), failedTitle);
        EXPECT_EQ(Page().UrlTextBox.Text(), Shown(address));
        if (address == resetting.Url("/reset")) {
            EXPECT_TRUE(PumpUntil([&] { return resetting.Requests() == requests + 2; })) << resetting.Requests();
        }

        Click(Page().BtnBack);
        EXPECT_TRUE(WaitForTitle(0, "Прежняя"));
        EXPECT_TRUE(Press("alt+Right", [&] { return TitleOf(0) == failedTitle; }));
        EXPECT_EQ(Page().UrlTextBox.Text(), Shown(address));
        if (address == resetting.Url("/reset")) {
            EXPECT_TRUE(PumpUntil([&] { return resetting.Requests() == requests + 3; })) << resetting.Requests();
        }
        Click(Page().BtnBack);
        ASSERT_TRUE(WaitForTitle(0, "Прежняя"));
    }
}

TEST_F(LoadErrorPageTest, ALoadGivenUpForAnotherShowsNoErrorPage)
{
    MuteServer waiting(MuteServer::Then::Wait);
    struct {
        char const* what;
        std::function<void()> giveUp;
        char const* title;
        char const* text;
    } const rows[] = {
        {"a new navigation", [&] { Type(Site().Url("/after")); }, "Следующая", "следующая"},
        {"the user's stop", [] { PressKeys("Escape"); }, "Прежняя", "прежняя"},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
        int requests = waiting.Requests();
        Type(waiting.Url("/never"));
        ASSERT_TRUE(PumpUntil([&] { return waiting.Requests() > requests; }));
        _completions.clear();
        row.giveUp();
        ASSERT_TRUE(PumpUntil([&] { return !_completions.empty() && _completions.back().title == row.title; }));
        EXPECT_EQ(Text(), row.text);
        for (auto const& completion : _completions)
            EXPECT_NE(completion.title, failedTitle);
    }
}

TEST_F(LoadErrorPageTest, ContentSavedAsADownloadLeavesThePageBefore)
{
    LoopbackServer::Response file;
    file.headers = {{"Content-Type", "application/octet-stream"},
                    {"Content-Disposition", "attachment; filename=\"report.bin\""}};
    file.body = std::string(1000, 'r');
    Site().Serve("/report.bin", file);
    ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
    _completions.clear();
    Type(Site().Url("/report.bin"));
    auto dialog = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Heading(), "Загрузка завершена") << dialog->Content();
    dialog->Click("Отмена");
    ASSERT_TRUE(PumpUntil([&] { return !_completions.empty(); }));
    for (auto const& completion : _completions)
        EXPECT_EQ(completion.title, "Прежняя");
    EXPECT_EQ(Text(), "прежняя");
}

TEST_F(LoadErrorPageTest, ALoadCutShortByTheNetworkProcessEndingShowsTheReasonAndTheNextLoadWorks)
{
    MuteServer waiting(MuteServer::Then::Wait);
    ASSERT_NO_FATAL_FAILURE(OpenPageBefore());
    std::string address = waiting.Url("/never");
    Type(address);
    ASSERT_TRUE(PumpUntil([&] { return waiting.Requests() > 0; }));
    pid_t network = NetworkProcess();
    ASSERT_GT(network, 0);
    ASSERT_EQ(::kill(network, SIGKILL), 0);
    // The engine forgets with its process which certificates it was told to
    // trust: the home server's is the tests' own.
    TrustCertificateForHost(Home().Certificate(), "127.0.0.1");

    ASSERT_TRUE(WaitForTitle(0, failedTitle));
    std::string text = Text();
    EXPECT_NE(text.find(Shown(address) + ": внутренняя ошибка веб-движка."), std::string::npos) << text;
    EXPECT_EQ(text.find("WebKit"), std::string::npos) << text;
    EXPECT_EQ(Page().UrlTextBox.Text(), Shown(address));

    Type(Site().Url("/after"));
    EXPECT_TRUE(WaitForTitle(0, "Следующая"));
    EXPECT_NE(NetworkProcess(), network);
}

// The browser's own pages in a tab that a page opened (window.open): that
// page can neither read nor change them, and they have no opener. Each has
// an opaque origin of its own, but for a page cut short, which keeps the
// entry (and so the origin) of the page it replaces: another site's here.
TEST_F(LoadErrorPageTest, APageReachesNoneOfTheBrowsersPagesInATabItOpened)
{
    MuteServer resetting(MuteServer::Then::Reset);
    LoopbackServer other;
    other.Serve("/cut", CutShortPage());
    LoopbackServer::Response fresh;
    fresh.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    fresh.body = HtmlPage("Жертва", "жертва");
    Site().Serve("/reach/victim", fresh);
    Site().Serve("/reach/shop", HtmlPage("Магазин", "<form method=post action=/reach/order></form>"),
                 "text/html; charset=utf-8");
    LoopbackServer::Response order = fresh;
    order.body = HtmlPage("Заказ принят", "принят");
    order.method = "POST";
    Site().Serve("/reach/order", order);
    // A page opens a window only at a press on it: a click anywhere opens
    // the address the test puts in `next`.
    Site().Serve("/reach/opener",
                 HtmlPage("Открывает", "<style>html,body{margin:0;height:100%}</style>"
                                       "<div style='width:100vw;height:100vh' "
                                       "onclick=\"w = window.open(next, 'browser-page')\"></div>"),
                 "text/html; charset=utf-8");

    // The tab's process is its opener's too: ending it ends the opener's
    // page, and with it the opener's handle on the tab.
    WebKitWebView* opener = EngineViewOf(WebViewOf(0));
    auto popup = [&] { return EngineViewOf(WebViewOf(1)); };
    struct {
        char const* what;
        std::string opened;
        std::function<void()> arrive; // from the page opened to the browser page
        char const* title;
        std::string address; // which the tab goes on showing
        bool ownOrigin;
    } const rows[] = {
        {"a connection reset before any answer", resetting.Url("/rst"), [] {}, failedTitle, resetting.Url("/rst"),
         true},
        {"a page of another site cut short", other.Url("/cut"), [] {}, failedTitle, other.Url("/cut"), false},
        // Typed into the tab: a page is not let near a blocked port at all.
        {"a port the engine blocks", Site().Url("/reach/victim"),
         [&] {
             ASSERT_TRUE(WaitForTitle(1, "Жертва"));
             Type("http://127.0.0.1:25/");
         },
         failedTitle, "http://127.0.0.1:25/", true},
        {"a process that keeps ending", Site().Url("/reach/victim"),
         [&] {
             ASSERT_TRUE(WaitForTitle(1, "Жертва"));
             int const loads = Site().RequestCount("/reach/victim");
             webkit_web_view_terminate_web_process(popup());
             ASSERT_TRUE(PumpUntil([&] { return Site().RequestCount("/reach/victim") > loads; }));
             ASSERT_TRUE(WaitForTitle(1, "Жертва"));
             webkit_web_view_terminate_web_process(popup());
         },
         "Не удалось показать страницу", Site().Url("/reach/victim"), true},
        {"a page that answered a form", Site().Url("/reach/shop"),
         [&] {
             ASSERT_TRUE(WaitForTitle(1, "Магазин"));
             PageScriptResult(popup(), "document.forms[0].submit(), ''");
             ASSERT_TRUE(WaitForTitle(1, "Заказ принят"));
             webkit_web_view_terminate_web_process(popup());
         },
         "Форма не отправлена ещё раз", Site().Url("/reach/order"), true},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        int const openerLoads = Site().RequestCount("/reach/opener");
        Type(Site().Url("/reach/opener"));
        ASSERT_TRUE(PumpUntil(
            [&] { return Site().RequestCount("/reach/opener") > openerLoads && !webkit_web_view_is_loading(opener); }));
        ASSERT_TRUE(WaitForTitle(0, "Открывает"));
        PageScriptResult(opener, "next = '" + row.opened + "', ''");
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(opener)));
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
        ASSERT_NO_FATAL_FAILURE(row.arrive());
        ASSERT_TRUE(WaitForTitle(1, row.title)) << TitleOf(1);
        std::string const text = PageScriptResult(popup(), "document.body.innerText");
        ASSERT_NE(text.find(row.title), std::string::npos) << text;

        // The opener's handle on the tab (when its page outlived the
        // process) gives it nothing of the page.
        EXPECT_EQ(PageScriptResult(opener, "(() => { try { return w.document.body.innerText; }"
                                           " catch (e) { return e.name; } })()")
                      .find(row.title),
                  std::string::npos);
        EXPECT_NE(PageScriptResult(opener, "(() => { try { w.document.title = 'Войдите снова';"
                                           " w.document.body.textContent = 'Войдите снова'; return 'written'; }"
                                           " catch (e) { return e.name; } })()"),
                  "written");
        EXPECT_EQ(PageScriptResult(popup(), "document.title"), row.title);
        EXPECT_EQ(PageScriptResult(popup(), "document.body.innerText"), text);
        EXPECT_EQ(PageScriptResult(popup(), "String(window.opener)"), "null");
        if (row.ownOrigin) {
            EXPECT_EQ(PageScriptResult(popup(), "self.origin"), "null");
        }
        EXPECT_EQ(WebViewOf(1).Source().RawUri(), row.address);
        EXPECT_EQ(Page().UrlTextBox.Text(), Shown(row.address));

        Page().CloseTab(Tab(1));
        Page().TabsPivot.SelectedIndex(0);
    }
}

} // namespace
} // namespace quorvi::test
