#include "platform/records/RecordsStore.h"
#include "support/HtmlPage.h"
#include "support/OwnPageFixture.h"
#include "support/PageQuestionDriver.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;
using platform::records::SitePermission;
using platform::records::Store;

// A site's request for the location, as the person meets it: asked over
// the page in Russian, the answer remembered for the site in the records,
// and withdrawn from the browser's permissions page.
class SitePermissionsTest : public OwnPageTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // The title tells what became of the request: only a refusal is
        // PERMISSION_DENIED (1); allowed, the run has no location to give.
        Home().Serve("/where",
                     HtmlPage("asking", "<script>navigator.geolocation.getCurrentPosition("
                                        "() => document.title = 'allowed',"
                                        "error => document.title = error.code == 1 ? 'denied' : 'allowed',"
                                        "{timeout: 3000});</script>"),
                     "text/html; charset=utf-8");
        Home().Serve("/notify",
                     HtmlPage("notify", "<div style=\"position:fixed;inset:0\" onclick=\""
                                        "Notification.requestPermission().then(n => document.title = n)\"></div>"),
                     "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        OwnPageTest::SetUp();
        for (SitePermission const& permission : Remembered())
            Store::Browser().ForgetPermission(permission.site, permission.kind);
        ASSERT_TRUE(Remembered().empty());
    }

    static std::vector<SitePermission> Remembered()
    {
        std::optional<std::vector<SitePermission>> found;
        Store::Browser().ListPermissions([&](std::vector<SitePermission> all) { found = std::move(all); });
        EXPECT_TRUE(PumpUntil([&] { return found.has_value(); }));
        return found.value_or(std::vector<SitePermission>{});
    }

    std::optional<PageQuestionDriver> Question() const { return PageQuestionDriver::Find(WebViewOf(0)); }

    // The page asks; `answer` is clicked when given, else none is expected.
    void Ask(std::optional<std::string> answer, std::string const& outcome)
    {
        WebViewOf(0).Navigate(Uri(HomeAddress() + "/where"));
        if (answer) {
            ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
            EXPECT_EQ(Question()->Text(),
                      "Сайт 127.0.0.1:" + std::to_string(Home().Port()) + " просит доступ к вашему местоположению");
            EXPECT_EQ(Question()->ButtonLabels(), (std::vector<std::string>{"Разрешить", "Запретить"}));
            ASSERT_TRUE(Question()->Click(*answer));
        }
        ASSERT_TRUE(PumpUntil([&] { return PageScriptResult(View(), "document.title") == outcome; }));
        EXPECT_FALSE(Question().has_value());
    }

    // Loads one of the browser page's addresses and waits for it to show.
};

TEST_F(SitePermissionsTest, TheAnswerIsAskedRememberedForTheSiteAndWithdrawnFromThePermissionsPage)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    std::string const site = HomeAddress();
    struct Case {
        char const* answer;
        char const* outcome;
        char const* shown;
    };
    Case const cases[] = {{"Запретить", "denied", "Местоположение: запрещено"},
                          {"Разрешить", "allowed", "Местоположение: разрешено"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_NO_FATAL_FAILURE(Ask(c.answer, c.outcome));
        std::vector<SitePermission> remembered = Remembered();
        ASSERT_EQ(remembered.size(), 1u);
        EXPECT_EQ(remembered[0].site, site);
        EXPECT_EQ(remembered[0].kind, "location");
        // Asked again, the site has the answer without a question.
        ASSERT_NO_FATAL_FAILURE(Ask(std::nullopt, c.outcome));

        // From the history page to the permissions page, whose own link withdraws.
        ASSERT_TRUE(Press("ctrl+h", [&] { return TitleOf(0) == "История"; }));
        Open(PageScriptResult(View(), "[...document.links].find(a => a.textContent == 'Разрешения сайтов').href"));
        ASSERT_EQ(TitleOf(0), "Разрешения сайтов");
        std::string text = Text();
        EXPECT_NE(text.find(site), std::string::npos) << text;
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        // Without the page's key, nothing is withdrawn.
        std::string const withdraw = PageScriptResult(View(), "document.querySelector('a.withdraw').href");
        ASSERT_NE(withdraw.find("key="), std::string::npos) << withdraw;
        Open(withdraw.substr(0, withdraw.find("&key=")));
        EXPECT_EQ(Remembered().size(), 1u);
        Open(withdraw);
        EXPECT_TRUE(Remembered().empty());
        EXPECT_NE(Text().find("Сайты ещё ничего не просили."), std::string::npos) << Text();
    }
    // Withdrawn, the site is asked again.
    ASSERT_NO_FATAL_FAILURE(Ask("Запретить", "denied"));
}

// Leaving the page before answering refuses, and remembers nothing.
TEST_F(SitePermissionsTest, AQuestionThatGoesWithItsPageIsRememberedAsNothing)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/where"));
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/"));
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    EXPECT_FALSE(Question().has_value());
    EXPECT_TRUE(Remembered().empty());
}

// Notifications allowed reach the engine's own list, which a page reads
// without asking: a tab opened after the answer has them granted.
TEST_F(SitePermissionsTest, NotificationsAllowedAreGrantedToTheSitesPagesInTabsOpenedAfter)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/notify"));
    ASSERT_TRUE(WaitForTitle(0, "notify"));
    EXPECT_EQ(PageScriptResult(View(), "Notification.permission"), "default");
    ASSERT_TRUE(ClickMiddleOf(WidgetOf(WebViewOf(0))));
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
    EXPECT_EQ(Question()->Text(),
              "Сайт 127.0.0.1:" + std::to_string(Home().Port()) + " просит разрешения показывать уведомления");
    ASSERT_TRUE(Question()->Click("Разрешить"));
    ASSERT_TRUE(PumpUntil([&] { return PageScriptResult(View(), "document.title") == "granted"; }));

    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    WebViewOf(1).Navigate(Uri(HomeAddress() + "/notify"));
    ASSERT_TRUE(WaitForTitleAskingAgainOnStall(1, "notify", Uri(HomeAddress() + "/notify")));
    EXPECT_EQ(PageScriptResult(EngineViewOf(WebViewOf(1)), "Notification.permission"), "granted");

    // Withdrawn from the permissions page, a tab opened after asks again.
    Open("quorvi-page://permissions/");
    Open(PageScriptResult(View(), "document.querySelector('a.withdraw').href"));
    ASSERT_TRUE(Remembered().empty());
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 3; }));
    WebViewOf(2).Navigate(Uri(HomeAddress() + "/notify"));
    ASSERT_TRUE(WaitForTitleAskingAgainOnStall(2, "notify", Uri(HomeAddress() + "/notify")));
    EXPECT_EQ(PageScriptResult(EngineViewOf(WebViewOf(2)), "Notification.permission"), "default");
}

// The camera and the microphone, from the engine's stand-in devices: one
// request for both is one question, and its answer holds for each alone.
TEST_F(SitePermissionsTest, OneQuestionForTheCameraAndMicrophoneAnswersEachOfThemAfter)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(View()), TRUE);
    auto capture = [&](char const* devices) {
        Home().Serve(std::string("/capture-") + devices,
                     HtmlPage("capture", std::string("<script>navigator.mediaDevices.getUserMedia(") + devices +
                                             ").then(() => document.title = 'allowed', "
                                             "error => document.title = error.name);</script>"),
                     "text/html; charset=utf-8");
        WebViewOf(0).Navigate(Uri(HomeAddress() + "/capture-" + devices));
        EXPECT_TRUE(WaitForTitle(0, "capture"));
    };
    auto outcome = [&] {
        std::string title;
        PumpUntil([&] {
            title = PageScriptResult(View(), "document.title");
            return title != "capture";
        });
        return title;
    };
    capture("{video:true,audio:true}");
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
    EXPECT_EQ(Question()->Text(),
              "Сайт 127.0.0.1:" + std::to_string(Home().Port()) + " просит доступ к камере и микрофону");
    ASSERT_TRUE(Question()->Click("Разрешить"));
    EXPECT_EQ(outcome(), "allowed");
    EXPECT_EQ(Remembered().size(), 2u);
    for (char const* devices : {"{video:true}", "{audio:true}"}) {
        SCOPED_TRACE(devices);
        capture(devices);
        EXPECT_EQ(outcome(), "allowed");
        EXPECT_FALSE(Question().has_value());
    }
}

} // namespace
} // namespace quorvi::test
