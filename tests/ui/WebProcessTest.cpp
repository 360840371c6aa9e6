#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/PlatformHooks.h"
#include "support/Processes.h"
#include "support/Widgets.h"
#include "support/WindowOpener.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <signal.h>

#include <optional>
#include <string>

namespace quorvi::test {
namespace {

using namespace std::chrono_literals;
using Response = LoopbackServer::Response;

// What a script in the page a web view shows gives, as text.
std::string PageValue(platform::ui::WebView const& view, char const* script)
{
    std::optional<std::string> text;
    webkit_web_view_evaluate_javascript(
        EngineViewOf(view), script, -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            char* read = value ? jsc_value_to_string(value) : nullptr;
            *static_cast<std::optional<std::string>*>(data) = read ? read : "";
            g_free(read);
            g_clear_object(&value);
        },
        &text);
    PumpUntil([&] { return text.has_value(); });
    return text.value_or("");
}

std::string PageText(platform::ui::WebView const& view)
{
    return PageValue(view, "document.body.innerText");
}

// Only a POST is answered with the page; anything else is refused.
Response PostOnly(Response response)
{
    response.method = "POST";
    return response;
}

class WebProcessTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // Never from the disk cache: each load of the page reaches the server,
        // which counts them.
        LoopbackServer::Response victim;
        victim.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
        victim.body = HtmlPage("Жертва", "жертва");
        Site().Serve("/victim", victim);
        Site().Serve("/shop",
                     HtmlPage("Магазин", "<form name=order method=post action=/order><input name=n value=1>"
                                         "</form><form name=redirected method=post action=/pay></form>"),
                     "text/html; charset=utf-8");
        Response order;
        order.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        order.body = HtmlPage("Заказ принят", "принят");
        Site().Serve("/order", PostOnly(order));
        // Answered the usual way, with a redirect to a page got with GET.
        Response paid;
        paid.status = 303;
        paid.headers = {{"Location", "/paid"}};
        Site().Serve("/pay", PostOnly(paid));
        Response gotAfterPaying = victim;
        gotAfterPaying.body = HtmlPage("Оплачено", "оплачено");
        Site().Serve("/paid", gotAfterPaying);
        // The windows the home page opens, in its process.
        for (int window = 0; window < sharedWindows; ++window) {
            Response opened = victim;
            opened.body = HtmlPage("Окно " + std::to_string(window),
                                   "<p id=text>окно</p><form method=post action=/shared/order></form>");
            Home().Serve(SharedWindowPath(window), opened);
        }
        Home().Serve("/shared/order", PostOnly(order));
        std::vector<std::string> windows;
        for (int window = 0; window < sharedWindows; ++window)
            windows.push_back(SharedWindowPath(window));
        Response opener = victim;
        opener.body = WindowOpenerPage(windows);
        Home().Serve("/shared/opener", opener);
    }

    static constexpr int sharedWindows = 10;
    static std::string SharedWindowPath(int window) { return "/shared/" + std::to_string(window); }

    // Opens the shop in a new tab (1) and sends its form `name`.
    void SendShopForm(char const* name, std::string const& answerTitle)
    {
        Page().AddNewTab(Site().Url("/shop"));
        ASSERT_TRUE(WaitForTitle(1, "Магазин"));
        std::string script = std::string("document.forms.") + name + ".submit()";
        webkit_web_view_evaluate_javascript(EngineViewOf(WebViewOf(1)), script.c_str(), -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
        ASSERT_TRUE(WaitForTitle(1, answerTitle));
    }
};

TEST_F(WebProcessTest, AnEndedWebProcessReloadsItsTabOnceAndThenShowsAnErrorPage)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    int homeLoads = Home().RequestCount("/");
    std::string address = Site().Url("/victim");
    Page().AddNewTab(address);
    ASSERT_TRUE(WaitForTitle(1, "Жертва"));
    ASSERT_EQ(Site().RequestCount("/victim"), 1);

    // The first end: the page comes back in a new process. The engine kills
    // exactly this tab's process; the newest process by start time can be the
    // one kept ready for the next tab.
    webkit_web_view_terminate_web_process(EngineViewOf(WebViewOf(1)));
    ASSERT_TRUE(PumpUntil([&] { return Site().RequestCount("/victim") == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return PageText(WebViewOf(1)) == "жертва"; }));
    EXPECT_EQ(TitleOf(1), "Жертва");

    // The second, within a minute: an error page that names the address,
    // with no further load.
    webkit_web_view_terminate_web_process(EngineViewOf(WebViewOf(1)));
    EXPECT_TRUE(WaitForTitle(1, "Не удалось показать страницу"));
    EXPECT_NE(PageText(WebViewOf(1)).find(address), std::string::npos) << PageText(WebViewOf(1));
    EXPECT_EQ(Page().UrlTextBox.Text(), address);
    EXPECT_EQ(Site().RequestCount("/victim"), 2);

    // The other tab never noticed.
    EXPECT_EQ(TitleOf(0), "Домашняя");
    EXPECT_EQ(Home().RequestCount("/"), homeLoads);
    EXPECT_EQ(PageText(WebViewOf(0)), "home");

    // Enter on the address tries again, and the page is back.
    Page().UrlTextBox.Focus(platform::ui::FocusState::Programmatic);
    PressKey(Page().UrlTextBox, GDK_KEY_Return);
    EXPECT_TRUE(WaitForTitle(1, "Жертва"));
    EXPECT_EQ(Site().RequestCount("/victim"), 3);
}

TEST_F(WebProcessTest, APageThatAnsweredAFormIsNotLoadedAgainAndItsTabOffersToSendTheFormAgain)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    ASSERT_NO_FATAL_FAILURE(SendShopForm("order", "Заказ принят"));
    std::string address = Site().Url("/order");
    ASSERT_EQ(Site().RequestCount("/order", "POST"), 1);
    int completed = 0;
    WebViewOf(1).NavigationCompleted([&](auto const&, auto const&) { ++completed; });

    // Ended at once, and again while the page in its place is shown: the
    // form is never sent by itself.
    for (int end = 1; end <= 2; ++end) {
        webkit_web_view_terminate_web_process(EngineViewOf(WebViewOf(1)));
        ASSERT_TRUE(PumpUntil([&] { return completed == end; })) << "end " << end;
        EXPECT_EQ(TitleOf(1), "Форма не отправлена ещё раз");
        std::string text = PageText(WebViewOf(1));
        for (std::string const& words :
             {address, std::string("ответ на отправленную форму"), std::string("Отправить форму ещё раз"),
              std::string("Вернуться к странице с формой, не отправляя её")})
            EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
        EXPECT_EQ(PageValue(WebViewOf(1), "document.links[1].href"), Site().Url("/shop"));
        EXPECT_EQ(Page().UrlTextBox.Text(), address);
        EXPECT_EQ(Site().RequestCount("/order"), 1);
    }

    // Only when asked for is it sent again, once.
    PageValue(WebViewOf(1), "document.links[0].click(), ''");
    EXPECT_TRUE(WaitForTitle(1, "Заказ принят"));
    EXPECT_EQ(Site().RequestCount("/order", "POST"), 2);
    EXPECT_EQ(Site().RequestCount("/order"), 2);
}

TEST_F(WebProcessTest, APageAFormWasRedirectedToIsLoadedAgainWithoutTheForm)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    ASSERT_NO_FATAL_FAILURE(SendShopForm("redirected", "Оплачено"));
    ASSERT_EQ(Site().RequestCount("/paid"), 1);

    webkit_web_view_terminate_web_process(EngineViewOf(WebViewOf(1)));
    ASSERT_TRUE(PumpUntil([&] { return Site().RequestCount("/paid") == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return PageText(WebViewOf(1)) == "оплачено"; }));
    EXPECT_EQ(TitleOf(1), "Оплачено");
    EXPECT_EQ(Site().RequestCount("/pay"), 1);
}

TEST_F(WebProcessTest, WhenAProcessThatManyTabsShareEndsOnlyTheSelectedTabLoadsAtOnceAndTheOthersWhenShown)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/shared/opener"));
    ASSERT_TRUE(WaitForTitle(0, "Открывает окна"));
    ASSERT_TRUE(OpenWindowsByClicks(Page(), sharedWindows));
    // Tab 1 + n shows window n.
    for (int window = 0; window < sharedWindows; ++window)
        ASSERT_TRUE(WaitForTitle(uint32_t(1 + window), "Окно " + std::to_string(window)));
    // One of them answered a form sent with POST, in the same process.
    uint32_t const answered = 2;
    PageValue(WebViewOf(answered), "document.forms[0].submit(), ''");
    ASSERT_TRUE(WaitForTitle(answered, "Заказ принят"));
    ASSERT_EQ(Home().RequestCount("/shared/order"), 1);
    // The home tab's process is the oldest: the spare one started after its page loaded.
    std::vector<pid_t> const web = DescendantsNamedByAge("WebKitWebProces");
    ASSERT_EQ(web.size(), 2u) << "the shared process and the spare";
    uint32_t const selected = 4;
    uint32_t const hidden = 7;
    Page().TabsPivot.SelectedIndex(int32_t(selected));
    int const openerLoads = Home().RequestCount("/shared/opener");
    auto windowText = [&](uint32_t tab) { return PageValue(WebViewOf(tab), "text.textContent"); };
    auto loadsOf = [](uint32_t tab) { return Home().RequestCount(SharedWindowPath(int(tab) - 1)); };
    auto othersLoaded = [&] {
        int loads = Home().RequestCount("/shared/opener") - openerLoads;
        for (uint32_t tab = 1; tab <= sharedWindows; ++tab)
            if (tab != selected)
                loads += loadsOf(tab) - 1;
        return loads;
    };

    ASSERT_EQ(::kill(web.front(), SIGKILL), 0);
    EXPECT_TRUE(PumpUntil([&] { return loadsOf(selected) == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return windowText(selected) == "окно"; })) << windowText(selected);
    EXPECT_FALSE(PumpUntil([&] { return othersLoaded() > 0; }, 2s)) << othersLoaded() << " loaded again";
    for (uint32_t tab = 0; tab <= sharedWindows; ++tab)
        EXPECT_EQ(IsUnloaded(WebViewOf(tab)), tab != selected) << "tab " << tab;
    EXPECT_EQ(TitleOf(hidden), "Окно 6");
    // The selected tab's new process and the spare one.
    EXPECT_EQ(DescendantsNamed("WebKitWebProces"), 2);

    // Shown, a tab loads its page once.
    Page().TabsPivot.SelectedIndex(int32_t(hidden));
    EXPECT_TRUE(PumpUntil([&] { return loadsOf(hidden) == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return windowText(hidden) == "окно"; })) << windowText(hidden);
    EXPECT_TRUE(IsUnloaded(WebViewOf(0)));
    // The answer to the form is not asked for again.
    Page().TabsPivot.SelectedIndex(int32_t(answered));
    EXPECT_TRUE(WaitForTitle(answered, "Форма не отправлена ещё раз"));
    EXPECT_EQ(Home().RequestCount("/shared/order"), 1);
    // Its process ending again within a minute of coming back is not worth another try.
    Page().TabsPivot.SelectedIndex(int32_t(hidden));
    webkit_web_view_terminate_web_process(EngineViewOf(WebViewOf(hidden)));
    EXPECT_TRUE(WaitForTitle(hidden, "Не удалось показать страницу"));
    EXPECT_EQ(loadsOf(hidden), 2);
    // The first tab was the opener: it too loads once shown.
    Page().TabsPivot.SelectedIndex(0);
    EXPECT_TRUE(PumpUntil([&] { return Home().RequestCount("/shared/opener") == openerLoads + 1; }));
    EXPECT_TRUE(WaitForTitle(0, "Открывает окна"));
}

} // namespace
} // namespace quorvi::test
