#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

namespace quorvi::test {
namespace {

// The text of the page a web view shows, read by a script.
std::string PageText(platform::ui::WebView const& view)
{
    std::optional<std::string> text;
    webkit_web_view_evaluate_javascript(
        EngineViewOf(view), "document.body.innerText", -1, nullptr, nullptr, nullptr,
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

} // namespace
} // namespace quorvi::test
