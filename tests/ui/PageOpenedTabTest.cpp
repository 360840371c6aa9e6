#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <set>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// Tabs that a page opened (window.open, a link to a new window) go by
// themselves when their page closes its window or their first load became a
// download; the tab that was in front before them comes back.
class PageOpenedTabTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/closes-itself",
                     HtmlPage("closing", "<script>addEventListener('load', () => window.close());</script>"),
                     "text/html; charset=utf-8");
        Home().Serve("/other", HtmlPage("other", "other"), "text/html; charset=utf-8");
        Home().Serve("/files/report.bin", "the report", "application/octet-stream");
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    WebKitWebView* EngineView(uint32_t tab) const { return EngineViewOf(WebViewOf(tab)); }

    // The first tab shows a page that a click anywhere on opens a window on
    // `path`, by a link or by window.open; a second tab stands beside it,
    // where the tab strip would go on its own when the new tab goes. The
    // first one is in front.
    void ShowOpener(std::string const& path, bool byLink)
    {
        std::string const fill = "style=\"display:block;width:100vw;height:100vh\"";
        std::string const page = byLink ? "<a href=\"" + path + "\" target=\"_blank\" " + fill + ">open</a>"
                                        : "<div " + fill + " onclick=\"window.open('" + path + "')\"></div>";
        std::string const name = "/opener" + path + (byLink ? "/link" : "/script");
        Home().Serve(name, "<!doctype html><title>opener</title><body style=\"margin:0\">" + page,
                     "text/html; charset=utf-8");
        WebViewOf(0).Navigate(Uri(HomeAddress() + name));
        ASSERT_TRUE(WaitForTitle(0, "opener"));
        Page().AddNewTab(HomeAddress() + "/other");
        ASSERT_TRUE(WaitForTitle(1, "other"));
        Page().TabsPivot.SelectedIndex(0);
    }

    // Until every source of the main loop that is ready, before its idle
    // ones of the lowest priority, has run.
    static bool RunReadySources()
    {
        bool ran = false;
        g_idle_add_full(
            G_PRIORITY_LOW,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &ran, nullptr);
        return PumpUntil([&] { return ran; });
    }
};

// How often the engine asked to close the view, for its page's window.close().
struct CloseRequests {
    int count = 0;
    explicit CloseRequests(WebKitWebView* view)
    {
        g_signal_connect(view, "close",
                         G_CALLBACK(+[](WebKitWebView*, gpointer self) { ++static_cast<CloseRequests*>(self)->count; }),
                         this);
    }
};

TEST_F(PageOpenedTabTest, WindowCloseClosesATabThatAPageOpenedAndNoneThePersonOpened)
{
    for (bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a tab a link to a new window opened" : "a tab window.open opened");
        ShowOpener("/closes-itself", byLink);
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0))));
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 3; }));
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 2);
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0) << "the opener is in front again";
        EXPECT_EQ(TitleOf(0), "opener");
        EXPECT_EQ(TitleOf(1), "other");
        Page().CloseTab(Tab(1));
    }

    // The engine lets a page whose history holds one entry close its window:
    // the person's own tab stays all the same, the only one too.
    for (bool onlyTab : {false, true}) {
        SCOPED_TRACE(onlyTab ? "the person's only tab" : "a tab the person opened beside another");
        Page().AddNewTab(HomeAddress() + "/closes-itself");
        WebKitWebView* view = EngineView(1);
        CloseRequests requests(view);
        if (onlyTab)
            Page().CloseTab(Tab(0));
        uint32_t const tab = onlyTab ? 0 : 1;
        ASSERT_TRUE(PumpUntil([&] { return requests.count == 1; }));
        ASSERT_TRUE(RunReadySources());
        ASSERT_TRUE(WaitForTitle(tab, "closing"));
        EXPECT_EQ(Page().TabsPivot.Items().Size(), tab + 1);
        EXPECT_EQ(EngineView(tab), view);
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), int32_t(tab));
        g_signal_handlers_disconnect_by_data(view, &requests);
        if (!onlyTab)
            Page().CloseTab(Tab(1));
    }
}

TEST_F(PageOpenedTabTest, ANewTabWhoseFirstLoadIsADownloadGoesAndTheOneBeforeComesBack)
{
    int windowsOpened = 0;
    WebViewOf(0).NewWindowRequested([&](platform::ui::WebView const&,
                                        platform::ui::WebViewNewWindowRequestedEventArgs const&) { ++windowsOpened; });
    for (bool byLink : {false, true}) {
        SCOPED_TRACE(byLink ? "a link to a new window" : "window.open");
        std::set<std::string> const before = DownloadedNames();
        ShowOpener("/files/report.bin", byLink);
        windowsOpened = 0;
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0))));

        auto dialog = MessageDialogDriver::WaitFor();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Heading(), "Загрузка завершена") << dialog->Content();
        EXPECT_EQ(dialog->Content(), "Файл report.bin успешно скачан.\nХотите открыть его?");
        dialog->Click("Отмена");
        ASSERT_TRUE(PumpUntil([&] { return !dialog->IsOpen(); }));
        EXPECT_EQ(windowsOpened, 1);
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0) << "the opener is in front again";
        EXPECT_EQ(TitleOf(0), "opener");
        EXPECT_EQ(TitleOf(1), "other");

        std::set<std::string> added;
        for (auto const& name : DownloadedNames())
            if (!before.count(name))
                added.insert(name);
        ASSERT_EQ(added.size(), 1u);
        std::filesystem::path const saved = DownloadsFolder() / *added.begin();
        EXPECT_EQ(std::filesystem::file_size(saved), std::string("the report").size());
        std::filesystem::remove(saved);
        Page().CloseTab(Tab(1));
    }
}

} // namespace
} // namespace quorvi::test
