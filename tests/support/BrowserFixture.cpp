/*
 * Launches the real application against loopback servers for each test and reads its tabs through
 * the widget tree. The suite's set-up starts the home server, points the search host at it and
 * serves its pages; only then does each test's set-up launch the app and take the page out of the
 * window's frame. The tab helpers go from a pivot item to its header or content, and the title
 * waits build on them.
 */
#include "support/BrowserFixture.h"

#include "platform/ui/StackPanel.h"
#include "platform/ui/Window.h"
#include "support/HtmlPage.h"
#include "support/PlatformHooks.h"
#include "support/Widgets.h"

#include <glib.h>
#include <webkit/webkit.h>

#include <chrono>
#include <iostream>
#include <string>

namespace quorvi::test {

// Started by the first call and kept until the process ends, so the port in the home address is
// the same for each suite.
LoopbackServer& BrowserTest::Home()
{
    static LoopbackServer server(LoopbackServer::Security::SelfSignedTls);
    return server;
}

LoopbackServer& BrowserTest::Site()
{
    static LoopbackServer server;
    return server;
}

std::string BrowserTest::HomeAddress()
{
    return "https://127.0.0.1:" + std::to_string(Home().Port());
}

void BrowserTest::SetUpTestSuite()
{
    // The setting is read once per process: every suite shares this server.
    std::string host = "127.0.0.1:" + std::to_string(Home().Port());
    g_setenv("QUORVI_SEARCH_HOST", host.c_str(), TRUE);
    TrustCertificateForHost(Home().Certificate(), "127.0.0.1");
    Home().Serve("/", HtmlPage("Домашняя", "home"), "text/html; charset=utf-8");
    Home().Serve("/search", HtmlPage("Поиск", "results"), "text/html; charset=utf-8");
}

void BrowserTest::SetUp()
{
    // Stops before the launch if the setting was read before the suite's set-up wrote it: the app
    // would then open some other host.
    ASSERT_EQ(QuorviBrowser::MainPage::HomePage(), HomeAddress());
    UseRegisteredApplication();
    _app = platform::foundation::make<QuorviBrowser::App>();
    _app->OnLaunched(
        platform::ui::LaunchActivatedEventArgs("", false, platform::ui::ApplicationExecutionState::NotRunning));
    auto frame = platform::ui::Window::Current().Content().as<platform::ui::Frame>();
    _page = std::dynamic_pointer_cast<QuorviBrowser::MainPage>(frame.Content().Impl());
    ASSERT_TRUE(_page);
}

void BrowserTest::TearDown()
{
    // The window closes while the page and the app are still held; both references go before the
    // last pump, so work still queued runs without them.
    platform::ui::Window::Current().Close();
    _page.reset();
    _app.reset();
    PumpPending();
}

platform::ui::Button CloseButtonOf(platform::ui::PivotItem const& tab)
{
    // The header holds the title text at index 0, which TitleOf reads, and the close button at
    // index 1.
    return tab.Header().as<platform::ui::StackPanel>().Children().GetAt(1).as<platform::ui::Button>();
}

platform::ui::PivotItem BrowserTest::Tab(uint32_t index) const
{
    return Page().TabsPivot.Items().GetAt(index).as<platform::ui::PivotItem>();
}

platform::ui::WebView BrowserTest::WebViewOf(uint32_t index) const
{
    return Tab(index).Content().as<platform::ui::WebView>();
}

std::string BrowserTest::TitleOf(uint32_t index) const
{
    auto header = Tab(index).Header().as<platform::ui::StackPanel>();
    return header.Children().GetAt(0).as<platform::ui::TextBlock>().Text();
}

bool BrowserTest::WaitForTitle(uint32_t index, std::string const& title) const
{
    // The size is checked first because the tab may not exist yet: index 1 needs two items before
    // its title can be read.
    return PumpUntil([&] { return Page().TabsPivot.Items().Size() > index && TitleOf(index) == title; });
}

bool BrowserTest::WaitForTitleAskingAgainOnStall(uint32_t index, std::string const& title,
                                                 platform::foundation::Uri const& address) const
{
    auto shown = [&] { return Page().TabsPivot.Items().Size() > index && TitleOf(index) == title; };
    if (PumpUntil(shown, std::chrono::seconds(30)))
        return true;
    // With no such tab there is no view to ask again.
    if (Page().TabsPivot.Items().Size() <= index)
        return false;
    WebKitWebView* view = EngineViewOf(WebViewOf(index));
    char const* shownAddress = webkit_web_view_get_uri(view);
    std::cerr << "A load stalled: tab " << index << " titled " << TitleOf(index) << " at "
              << (shownAddress ? shownAddress : "no address") << ", loading " << webkit_web_view_is_loading(view)
              << "; asking for " << address.RawUri() << " again\n";
    WebViewOf(index).Navigate(address);
    return PumpUntil(shown, std::chrono::seconds(30));
}

} // namespace quorvi::test
