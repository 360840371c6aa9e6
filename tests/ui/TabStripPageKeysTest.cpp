/*
 * Checks that reading keys pressed while the tab strip has the keyboard scroll the selected page
 * and neither switch tabs nor move the focus. Two tabs show the same tall page; keys go to the
 * first, and scroll positions are read by script from the web views.
 */
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

namespace quorvi::test {
namespace {

class TabStripPageKeysTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        // Hides the inherited static function, so the base set-up runs only because it is called
        // here.
        BrowserTest::SetUpTestSuite();
        Site().Serve("/long", HtmlPage("длинная", "<div style=\"height:20000px\">начало</div><p>конец</p>"),
                     "text/html; charset=utf-8");
    }

    int ScrolledTo(uint32_t tab) const
    {
        // An empty script result becomes -1, which keeps it apart from 0, the top of the page.
        std::string y = PageScriptResult(EngineViewOf(WebViewOf(tab)), "String(Math.round(scrollY))");
        return y.empty() ? -1 : std::stoi(y);
    }
};

TEST_F(TabStripPageKeysTest, AfterEnterInTheAddressBoxTheKeysOfReadingScrollTheSelectedPage)
{
    // A second tab, so that Home and End would select another if the strip kept them.
    Page().AddNewTab(Site().Url("/long"));
    ASSERT_TRUE(WaitForTitle(1, "длинная"));
    Page().TabsPivot.SelectedIndex(0);
    Page().UrlTextBox.Focus(platform::ui::FocusState::Programmatic);
    Page().UrlTextBox.Text(Site().Url("/long"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTitle(0, "длинная"));
    // Each key's scroll at once, not in an animation that the next one would meet half-way.
    webkit_settings_set_enable_smooth_scrolling(webkit_web_view_get_settings(EngineViewOf(WebViewOf(0))), FALSE);
    GtkWidget* strip = WidgetOf(Page().TabsPivot);
    ASSERT_TRUE(PumpUntil([&] { return Focused() == strip; })) << "Enter leaves the keyboard in the tab strip";

    struct Step {
        char const* keys;
        char const* what; // how the page moves: "down", "up", "top", "bottom"
    };
    // The order matters: each "up" follows a "down" that left room to move, and Home comes after
    // End, so reaching 0 takes a real jump.
    Step const steps[] = {
        {"Page_Down", "down"}, {"Page_Down", "down"}, {"Page_Up", "up"}, {"space", "down"}, {"shift+space", "up"},
        {"Down", "down"},      {"Up", "up"},          {"End", "bottom"}, {"Home", "top"},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.keys);
        int before = ScrolledTo(0);
        std::string what = step.what;
        ASSERT_TRUE(Press(step.keys,
                          [&] {
                              // "bottom" is any position past 15000, short of the 20000 pixel
                              // block's height because the window's height is taken off the range.
                              int now = ScrolledTo(0);
                              return what == "down"  ? now > before
                                     : what == "up"  ? now < before
                                     : what == "top" ? now == 0
                                                     : now > 15000;
                          }))
            << "from " << before << " to " << ScrolledTo(0);
        EXPECT_EQ(Focused(), strip);
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    }
    // Same page, so a key that went to the wrong view would show here.
    EXPECT_EQ(ScrolledTo(1), 0) << "the tab out of sight stays where it was";
}

} // namespace
} // namespace quorvi::test
