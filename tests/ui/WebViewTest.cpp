#include "support/BrowserFixture.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/PageQuestionDriver.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <array>

namespace quorvi::test {
namespace {

class WebViewTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // The page goes to an address that tells what became of its requests.
        Home().Serve(
            "/asks-permission",
            HtmlPage("asking",
                     "<script>"
                     "Notification.requestPermission().then(notifications => {"
                     "  const report = location => window.location.replace("
                     "    '/verdict?notifications=' + notifications + '&location=' + location);"
                     "  navigator.geolocation.getCurrentPosition(() => report('granted'), () => report('denied'));"
                     "});</script>"),
            "text/html; charset=utf-8");
        // The same, the notifications asked for by a click anywhere on it.
        Home().Serve("/asks-on-click",
                     HtmlPage("asking",
                              "<div style=\"position:fixed;inset:0\" onclick=\""
                              "Notification.requestPermission().then(n => document.title = 'notifications ' + n)"
                              "\"></div>"),
                     "text/html; charset=utf-8");
        Home().Serve("/verdict", "<!doctype html><title>verdict</title>", "text/html; charset=utf-8");
        // One link that fills the page and asks for a new window.
        Home().Serve("/new-window-link",
                     "<!doctype html><html><head><meta charset=\"utf-8\"><title>link</title></head>"
                     "<body style=\"margin:0\"><a href=\"/target\" target=\"_blank\" "
                     "style=\"display:block;width:100vw;height:100vh\">open</a></body></html>",
                     "text/html; charset=utf-8");
        Home().Serve("/target", "<!doctype html><title>target</title>", "text/html; charset=utf-8");
    }
};

// The location is asked over the page; notifications too, when a press on
// the page asks for them (without one the engine refuses them itself).
// Refused, the page hears so.
TEST_F(WebViewTest, PermissionRequestsAreAskedAndRefusedWhenTheAnswerSaysSo)
{
    std::string const site = "Сайт 127.0.0.1:" + std::to_string(Home().Port());
    auto answer = [&](std::string const& asked) {
        EXPECT_TRUE(PumpUntil([&] {
            auto question = PageQuestionDriver::Find(WebViewOf(0));
            return question && question->Text() == asked;
        })) << asked;
        auto question = PageQuestionDriver::Find(WebViewOf(0));
        return question && question->Click("Запретить");
    };
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/asks-permission"));
    ASSERT_TRUE(answer(site + " просит доступ к вашему местоположению"));
    ASSERT_TRUE(WaitForTitle(0, "verdict"));
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress() + "/verdict?notifications=denied&location=denied");

    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/asks-on-click"));
    ASSERT_TRUE(WaitForTitle(0, "asking"));
    ASSERT_TRUE(ClickMiddleOf(WidgetOf(WebViewOf(0))));
    ASSERT_TRUE(answer(site + " просит разрешения показывать уведомления"));
    EXPECT_TRUE(PumpUntil(
        [&] { return PageScriptResult(EngineViewOf(WebViewOf(0)), "document.title") == "notifications denied"; }));
}

// A real pointer click (through the X server) on a link that asks for a new
// window: the engine opens the target in a view of its own, which becomes a
// new tab like any other.
TEST_F(WebViewTest, ALinkThatAsksForANewWindowOpensItInANewSelectedTab)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/new-window-link"));
    ASSERT_TRUE(WaitForTitle(0, "link"));

    ASSERT_TRUE(ClickMiddleOf(WidgetOf(WebViewOf(0))));

    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    EXPECT_EQ(TitleOf(1), "Загрузка...");
    EXPECT_EQ(WebViewOf(1).Source().RawUri(), HomeAddress() + "/target");
    ASSERT_TRUE(WaitForTitle(1, "target"));
    EXPECT_EQ(WebViewOf(1).Source().RawUri(), HomeAddress() + "/target");
    EXPECT_EQ(TitleOf(0), "link");
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress() + "/new-window-link");

    // Its tab closes like any other, and takes the engine's view with it.
    bool engineViewFinalized = false;
    g_object_weak_ref(
        G_OBJECT(EngineViewOf(WebViewOf(1))), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; },
        &engineViewFinalized);
    Click(CloseButtonOf(Tab(1)));
    ASSERT_TRUE(PumpUntil([&] { return engineViewFinalized; }));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
}

// A new tab starts on a web process made ready for it in advance; still,
// every tab has a process of its own, and one that ends takes no other tab.
TEST_F(WebViewTest, AWebProcessThatEndsTakesOnlyItsOwnTab)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    for (uint32_t tab = 1; tab < 3; ++tab) {
        Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
        ASSERT_TRUE(WaitForTitle(tab, "Домашняя"));
    }
    std::array<int, 3> ended{};
    auto view = [this](uint32_t tab) { return EngineViewOf(WebViewOf(tab)); };
    for (uint32_t tab = 0; tab < 3; ++tab)
        g_signal_connect(view(tab), "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer count) {
                             ++*static_cast<int*>(count);
                         }),
                         &ended[tab]);

    webkit_web_view_terminate_web_process(view(1));
    ASSERT_TRUE(PumpUntil([&] { return ended[1] == 1; }));

    for (uint32_t tab : {0u, 2u}) {
        // The page still runs script: its process is alive.
        struct Answer {
            bool done = false;
            std::string text;
        } answer;
        webkit_web_view_evaluate_javascript(
            view(tab), "document.title", -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* answer = static_cast<Answer*>(data);
                if (JSCValue* value =
                        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
                    char* text = jsc_value_to_string(value);
                    answer->text = text ? text : "";
                    g_free(text);
                    g_object_unref(value);
                }
                answer->done = true;
            },
            &answer);
        ASSERT_TRUE(PumpUntil([&] { return answer.done; }));
        EXPECT_EQ(answer.text, "Домашняя") << "tab " << tab;
        EXPECT_EQ(ended[tab], 0) << "tab " << tab;
    }
    for (uint32_t tab = 0; tab < 3; ++tab)
        g_signal_handlers_disconnect_by_data(view(tab), &ended[tab]);
}

} // namespace
} // namespace quorvi::test
