#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

namespace quorvi::test {
namespace {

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
    }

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

} // namespace
} // namespace quorvi::test
