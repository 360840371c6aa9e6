#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/HtmlPage.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include "platform/engine/NetworkSession.h"
#include "platform/ui/StackPanel.h"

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
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    WebKitWebView* EngineView(uint32_t tab) const { return EngineViewOf(WebViewOf(tab)); }

    static std::string EngineTitle(WebKitWebView* view)
    {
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
        ASSERT_TRUE(WaitForTitle(0, title)) << path;
    }

    // A real press of the first pointer button (through the X server) in the
    // middle of the tab's page. Without a window manager the window sits at
    // the screen's origin.
    bool ClickMiddleOfPage(uint32_t tab) const
    {
        GtkWidget* view = GTK_WIDGET(EngineView(tab));
        graphene_point_t middle =
            GRAPHENE_POINT_INIT(float(gtk_widget_get_width(view)) / 2, float(gtk_widget_get_height(view)) / 2);
        graphene_point_t inWindow;
        if (!gtk_widget_compute_point(view, GTK_WIDGET(gtk_widget_get_root(view)), &middle, &inWindow))
            return false;
        return bool(RunProgram(
            {"xdotool", "mousemove", std::to_string(int(inWindow.x)), std::to_string(int(inWindow.y)), "click", "1"}));
    }

    // Types `address` into the address box and presses Enter, as the person would.
    void TypeAddress(std::string const& address)
    {
        Page().UrlTextBox.Text(address);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
    }
};

// Private memory of this process, the browser's UI process.
double PrivateDirtyMiB()
{
    FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
    if (!rollup)
        return 0;
    char line[256];
    double total = 0;
    while (std::fgets(line, sizeof line, rollup)) {
        long kib = 0;
        if (std::sscanf(line, "Private_Dirty: %ld kB", &kib) == 1)
            total += double(kib) / 1024;
    }
    std::fclose(rollup);
    return total;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

TEST_F(HostilePageTest, AHugeTitleIsCutBeforeItReachesTheTab)
{
    // 5 MiB of "Ж" (two bytes each).
    Home().Serve("/huge-title", HtmlPage("x", "<script>document.title = 'Ж'.repeat(5 * 1024 * 1024 / 2);</script>"),
                 "text/html; charset=utf-8");
    std::string shown;
    for (int i = 0; i < 300; ++i)
        shown += "Ж";
    shown += "…";

    // How long the UI process went without running a timer due every 20 ms.
    struct Ticks {
        gint64 last = g_get_monotonic_time();
        gint64 longestGap = 0;
    } ticks;
    guint timer = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* ticks = static_cast<Ticks*>(data);
            gint64 now = g_get_monotonic_time();
            ticks->longestGap = std::max(ticks->longestGap, now - ticks->last);
            ticks->last = now;
            return G_SOURCE_CONTINUE;
        },
        &ticks);
    double const before = PrivateDirtyMiB();
    gint64 const start = g_get_monotonic_time();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/huge-title"));
    ASSERT_TRUE(WaitForTitle(0, shown));
    gint64 const shownAfter = g_get_monotonic_time() - start;
    // Whatever the toolkit does with the title happens within this second.
    PumpUntil([] { return false; }, 1s);
    double const with = PrivateDirtyMiB();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/"));
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    double const after = PrivateDirtyMiB();
    g_source_remove(timer);
    std::cout << "a 5 MiB title: shown after " << shownAfter / 1000 << " ms, the UI's longest pause "
              << ticks.longestGap / 1000 << " ms; private dirty memory " << before << " MiB before, " << with
              << " MiB with the page, " << after << " MiB after leaving it" << std::endl;

    auto title = Tab(0).Header().as<ui::StackPanel>().Children().GetAt(0).as<ui::TextBlock>();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/huge-title"));
    ASSERT_TRUE(WaitForTitle(0, shown));
    EXPECT_EQ(WebViewOf(0).DocumentTitle(), shown);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(WidgetOf(title))), shown.c_str());
    // The engine keeps its own copy of the title; the browser adds none of
    // that size. Freed memory sits in the address sanitizer's quarantine.
    if (!addressSanitizer) {
        EXPECT_LT(with - before, 150.0);
        EXPECT_LT(after - before, 150.0);
    }
}

} // namespace
} // namespace quorvi::test
