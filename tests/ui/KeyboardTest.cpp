/*
 * Drives the browser's keyboard shortcuts end to end: a test puts the focus somewhere, presses
 * keys and checks a result that can be seen from outside, such as the tab count, a page title, the
 * server's request counts or the zoom level. The suite set-up serves the pages once, and the tests
 * then load them by path. Most key tests run a table of rows in one window, where each row starts
 * from the state the row before it left, so the order of the rows is part of the test. Presses
 * come paired with a condition because their effects arrive later, through the main loop.
 */
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cmath>
#include <cstdlib>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;

class KeyboardTest : public FocusedBrowserTest {
protected:
    // This hides the base's static function of the same name, and GoogleTest calls only the one it
    // finds on the fixture, so the base's set-up has to be called by hand, before the first use of
    // Home().
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/next", HtmlPage("Дальше", "next"), "text/html; charset=utf-8");
        // The script may be kept without asking again: only a reload past
        // the cache fetches it anew.
        LoopbackServer::Response script;
        // With a day of freshness and "immutable", a plain reload takes the script from the cache.
        // The reload test counts on this: 0 new fetches for F5, 1 for Shift+F5.
        script.headers = {{"Content-Type", "text/javascript"}, {"Cache-Control", "max-age=86400, immutable"}};
        script.body = "window.scriptRuns = (window.scriptRuns || 0) + 1;";
        Home().Serve("/kept.js", script);
        Home().Serve("/with-script", HtmlPage("Со сценарием", "<script src=\"/kept.js\"></script>with script"),
                     "text/html; charset=utf-8");
        // A page that takes a minute to come.
        LoopbackServer::Response slow;
        slow.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        slow.body = HtmlPage("Медленная", std::string(600, '.'));
        // Two bytes every 200 ms: the 600 dots alone make 300 pieces, which is 60 s before the
        // markup is counted. Esc therefore always finds the load unfinished.
        slow.chunkSize = 2;
        slow.chunkInterval = std::chrono::milliseconds(200);
        Home().Serve("/slow", slow);
        // The page turns the key into a title, which a test can read from outside the page.
        Home().Serve("/hears-esc",
                     HtmlPage("Ждёт Esc", "<script>addEventListener('keydown', e => {"
                                          " if (e.key == 'Escape') document.title = 'Esc'; });</script>waits"),
                     "text/html; charset=utf-8");
    }

    // Where the keyboard is when a key is pressed. A shortcut has to work from all three places,
    // though an entry, a tab strip and a web page each treat keys in their own way.
    enum class FocusIn { AddressBox, TabStrip, Page };

    // Puts the focus there, on the selected tab's page for Page.
    void PutFocus(FocusIn where) const
    {
        // The Page case needs a selected tab: an index of -1 would turn into a huge unsigned
        // number in the cast.
        switch (where) {
        case FocusIn::AddressBox:
            Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
            break;
        case FocusIn::TabStrip:
            Page().TabsPivot.Focus(ui::FocusState::Programmatic);
            break;
        case FocusIn::Page:
            WebViewOf(uint32_t(Page().TabsPivot.SelectedIndex())).Focus(ui::FocusState::Programmatic);
            break;
        }
    }

    WebKitWebView* EngineOf(uint32_t tab) const { return EngineViewOf(WebViewOf(tab)); }

    // The title must differ from that of the page already shown, or the wait could end before the
    // navigation has done anything. A failed assertion leaves only this function; the calling test
    // runs on with the failure recorded.
    void Open(uint32_t tab, std::string const& path, std::string const& title) const
    {
        WebViewOf(tab).Navigate(platform::foundation::Uri(HomeAddress() + path));
        ASSERT_TRUE(WaitForTitle(tab, title)) << path;
    }

    // Opens tabs on the home page until there are `count`; the last is selected.
    void OpenTabs(uint32_t count) const
    {
        // Adds only what is lacking: from one tab, a count of 3 means two clicks. Each new tab
        // comes last, so its index is the size less one, and its title is awaited before the next
        // click.
        while (Page().TabsPivot.Items().Size() < count) {
            Click(Page().BtnNewTab);
            ASSERT_TRUE(WaitForTitle(Page().TabsPivot.Items().Size() - 1, "Домашняя"));
        }
    }
};

TEST_F(KeyboardTest, FocusStartsInTheAddressBoxAndANewTabPutsItBack)
{
    // The home address arrived while the box had the focus: what is typed
    // first replaces it.
    EXPECT_TRUE(AddressBoxReadyToTypeOver());
    // Takes the focus away from the box first, so that finding it there again is the new tab's
    // doing.
    Page().TabsPivot.Focus(ui::FocusState::Programmatic);
    Click(Page().BtnNewTab);
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    // Checked again after the home page has come, since the address that arrives with it must not
    // spoil the selection.
    EXPECT_TRUE(AddressBoxReadyToTypeOver());
}

TEST_F(KeyboardTest, AnAddressArrivingDoesNotUndoWhatIsBeingTyped)
{
    GtkEditable* box = GTK_EDITABLE(WidgetOf(Page().UrlTextBox));
    gtk_editable_set_text(box, "quorvi");
    // A position of -1 is the end of the text, where the cursor stands after typing. The next line
    // then sets the address from the program, as an arriving page would.
    gtk_editable_set_position(box, -1);
    Page().UrlTextBox.Text(HomeAddress() + "/next");
    EXPECT_FALSE(AddressBoxReadyToTypeOver());
}

TEST_F(KeyboardTest, AcceleratorsDeclaredInTheMarkupPressTheirControlsFromAnywhere)
{
    // From inside the web page, which must not swallow them.
    WebViewOf(0).Focus(ui::FocusState::Programmatic);
    // An assertion, not an expectation, since everything below works on tab 1.
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));

    for (char const* keys : {"ctrl+l", "alt+d", "F6"}) {
        WebViewOf(1).Focus(ui::FocusState::Programmatic);
        // Makes sure the focus really left the box. Otherwise the second and third keys could pass
        // on what the first one did.
        ASSERT_FALSE(HasFocusWithin(Page().UrlTextBox));
        EXPECT_TRUE(Press(keys, [&] { return AddressBoxReadyToTypeOver(); })) << keys;
    }

    // The home page has to be in this tab's history before the next navigation, or Alt+Left at the
    // end would have nothing to go back to.
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    WebViewOf(1).Navigate(platform::foundation::Uri(HomeAddress() + "/next"));
    ASSERT_TRUE(WaitForTitle(1, "Дальше"));
    WebViewOf(1).Focus(ui::FocusState::Programmatic);
    EXPECT_TRUE(Press("alt+Left", [&] { return TitleOf(1) == "Домашняя"; }));
}

TEST_F(KeyboardTest, TooltipsNameTheShortcuts)
{
    // The common base type lets different kinds of control share one table. Controls with no
    // shortcut are listed too: their tooltip is the bare name, with no brackets.
    struct {
        ui::FrameworkElement button;
        char const* tooltip;
    } const rows[] = {
        {Page().BtnBack, "Назад (Alt+←)"},
        {Page().BtnGo, "Перейти"},
        {Page().BtnNewTab, "Новая вкладка (Ctrl+T)"},
        {Page().BtnSettings, "О программе"},
    };
    for (auto const& row : rows)
        EXPECT_STREQ(gtk_widget_get_tooltip_text(WidgetOf(row.button)), row.tooltip);
}

TEST_F(KeyboardTest, TabReachesTheSelectedTabsCloseButtonWhichClosesIt)
{
    Click(Page().BtnNewTab);
    ASSERT_EQ(Page().TabsPivot.Items().Size(), 2u);
    ui::Button closeButton = CloseButtonOf(Tab(1));
    int presses = 0;
    // The limit of 12 keeps a focus cycle that misses the button from looping forever. The new tab
    // left the focus in the address box, so the go button is press 1 and the close button press 5.
    while (Focused() != WidgetOf(closeButton) && presses < 12) {
        GtkWidget* before = Focused();
        ASSERT_TRUE(Press("Tab", [&] { return Focused() != before; })) << "Tab moved the focus nowhere";
        ++presses;
    }
    // The loop also ends when the limit is reached, so arrival has to be checked apart.
    ASSERT_EQ(Focused(), WidgetOf(closeButton)) << "after " << presses << " presses of Tab";
    // Address box, go, new tab, about, the tab strip, then the close button.
    EXPECT_EQ(presses, 5);
    EXPECT_TRUE(Press("space", [&] { return Page().TabsPivot.Items().Size() == 1; }));
}

TEST_F(KeyboardTest, ReloadKeysFetchThePageAgainAndWithShiftWhatItKeptToo)
{
    // This first load puts the script into the cache; without it the rows expecting 0 fetches
    // would see one.
    Open(0, "/with-script", "Со сценарием");
    struct {
        char const* keys;
        FocusIn focus;
        int scriptFetches;
    } const rows[] = {
        {"F5", FocusIn::Page, 0},       {"ctrl+r", FocusIn::AddressBox, 0},     {"F5", FocusIn::TabStrip, 0},
        {"shift+F5", FocusIn::Page, 1}, {"ctrl+shift+r", FocusIn::TabStrip, 1}, {"ctrl+F5", FocusIn::AddressBox, 1},
    };
    for (auto const& row : rows) {
        // Counts only grow, over the rows and over the suite, so each row compares with its own
        // starting values.
        int pages = Home().RequestCount("/with-script");
        int scripts = Home().RequestCount("/kept.js");
        PutFocus(row.focus);
        // Both halves are needed. Just after the key the old page is not loading, so the second
        // alone would be true too early; the first alone could end the wait before the script is
        // asked for.
        EXPECT_TRUE(Press(row.keys, [&] {
            return Home().RequestCount("/with-script") > pages && !webkit_web_view_is_loading(EngineOf(0));
        })) << row.keys;
        // The wait accepts any rise; this demands exactly one request, so a key handled twice
        // fails here.
        EXPECT_EQ(Home().RequestCount("/with-script"), pages + 1) << row.keys;
        EXPECT_EQ(Home().RequestCount("/kept.js"), scripts + row.scriptFetches) << row.keys;
    }
}

TEST_F(KeyboardTest, EscStopsALoadInProgressAndOtherwiseIsLeftToThePage)
{
    for (FocusIn focus : {FocusIn::AddressBox, FocusIn::Page}) {
        int requests = Home().RequestCount("/slow");
        WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/slow"));
        // Once the server has the request, the load is surely under way and Esc has something to
        // stop.
        ASSERT_TRUE(PumpUntil([&] { return Home().RequestCount("/slow") > requests; }));
        ASSERT_TRUE(webkit_web_view_is_loading(EngineOf(0)));
        PutFocus(focus);
        // The whole page would take more than a minute.
        EXPECT_TRUE(Press("Escape", [&] { return !webkit_web_view_is_loading(EngineOf(0)); }));
    }

    // The stopped load ends where the view was before.
    ASSERT_TRUE(PumpUntil([&] { return Page().UrlTextBox.Text() == HomeAddress() + "/"; }));

    // Nothing loading: Esc leaves what is being typed in the address box as
    // it is (the key after it lands at the end)...
    PutFocus(FocusIn::AddressBox);
    GtkEditable* box = GTK_EDITABLE(WidgetOf(Page().UrlTextBox));
    gtk_editable_set_text(box, "набрано");
    gtk_editable_set_position(box, -1);
    // Esc alone would leave no change to wait for, so an exclamation mark follows it. "набрано!"
    // proves that the text was neither cleared nor selected: a selection would have left just "!".
    EXPECT_TRUE(Press("Escape exclam", [&] { return Page().UrlTextBox.Text() == "набрано!"; }))
        << Page().UrlTextBox.Text();
    // ...and reaches a page that listens for it.
    Open(0, "/hears-esc", "Ждёт Esc");
    PutFocus(FocusIn::Page);
    EXPECT_TRUE(Press("Escape", [&] { return std::string(webkit_web_view_get_title(EngineOf(0))) == "Esc"; }));
}

TEST_F(KeyboardTest, AltArrowsGoBackAndForwardFromTheAddressBoxAndThePage)
{
    // Gives the tab a history of two pages, home and then /next. Each row moves to the other one,
    // so no row's title is already showing when its key is pressed.
    Open(0, "/next", "Дальше");
    struct {
        char const* keys;
        FocusIn focus;
        char const* title;
    } const rows[] = {
        {"alt+Left", FocusIn::AddressBox, "Домашняя"},
        {"alt+Right", FocusIn::AddressBox, "Дальше"},
        {"alt+Left", FocusIn::Page, "Домашняя"},
        {"alt+Right", FocusIn::Page, "Дальше"},
    };
    for (auto const& row : rows) {
        PutFocus(row.focus);
        EXPECT_TRUE(Press(row.keys, [&] { return TitleOf(0) == row.title; })) << row.keys;
    }
}

TEST_F(KeyboardTest, CtrlWClosesTheSelectedTabAsItsCloseButtonDoes)
{
    OpenTabs(3);
    Page().TabsPivot.SelectedIndex(1);
    // Kept to tell which tab was closed: after the middle one goes, the third must be the same
    // item at index 1.
    ui::PivotItem first = Tab(0);
    ui::PivotItem last = Tab(2);
    PutFocus(FocusIn::Page);
    ASSERT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Tab(0), first);
    EXPECT_EQ(Tab(1), last);
    // The keyboard goes on in the page of the tab now selected.
    EXPECT_TRUE(PumpUntil([&] { return HasFocusWithin(WebViewOf(uint32_t(Page().TabsPivot.SelectedIndex()))); }));

    PutFocus(FocusIn::AddressBox);
    ASSERT_TRUE(Press("ctrl+F4", [&] { return Page().TabsPivot.Items().Size() == 1; }));
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));

    // The last one: its close button's handler leaves a fresh home tab.
    ui::WebView lastView = WebViewOf(0);
    PutFocus(FocusIn::Page);
    // The count is 1 both before and after, so only a different view shows that the tab was
    // replaced.
    ASSERT_TRUE(Press("ctrl+w", [&] { return !(WebViewOf(0) == lastView); }));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress());
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));
}

TEST_F(KeyboardTest, CtrlTabAndCtrlShiftTabGoRoundTheTabs)
{
    OpenTabs(3);
    // Starts from tab 2, the last one opened. The selection runs 2, 0, 1, 0, 2, 0, 2, passing both
    // ends in both directions, and changes with each row, so no condition holds before its key.
    struct {
        char const* keys;
        FocusIn focus;
        int selected;
    } const rows[] = {
        {"ctrl+Tab", FocusIn::AddressBox, 0},       {"ctrl+Tab", FocusIn::Page, 1},
        {"ctrl+shift+Tab", FocusIn::TabStrip, 0},   {"ctrl+shift+Tab", FocusIn::AddressBox, 2},
        {"ctrl+Page_Down", FocusIn::AddressBox, 0}, {"ctrl+Page_Up", FocusIn::AddressBox, 2},
    };
    for (auto const& row : rows) {
        PutFocus(row.focus);
        EXPECT_TRUE(Press(row.keys, [&] { return Page().TabsPivot.SelectedIndex() == row.selected; }))
            << row.keys << " gave tab " << Page().TabsPivot.SelectedIndex() << ", not " << row.selected;
    }
    // Choosing a tab from the address box leaves the keyboard there.
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));
}

TEST_F(KeyboardTest, CtrlAndADigitSelectsThatTabAndCtrl9TheLast)
{
    OpenTabs(3);
    // Digit n stands for index n - 1, while 9 stands for the last tab whatever the count: index 2
    // of these three.
    struct {
        char const* keys;
        FocusIn focus;
        int selected;
    } const rows[] = {
        {"ctrl+1", FocusIn::AddressBox, 0},
        {"ctrl+9", FocusIn::Page, 2},
        {"ctrl+2", FocusIn::TabStrip, 1},
        {"ctrl+3", FocusIn::AddressBox, 2},
        {"ctrl+1", FocusIn::Page, 0},
        // No fourth tab: the key leaves the strip alone (Ctrl+2 shows it came).
        {"ctrl+4 ctrl+2", FocusIn::AddressBox, 1},
    };
    for (auto const& row : rows) {
        PutFocus(row.focus);
        EXPECT_TRUE(Press(row.keys, [&] { return Page().TabsPivot.SelectedIndex() == row.selected; }))
            << row.keys << " gave tab " << Page().TabsPivot.SelectedIndex() << ", not " << row.selected;
    }
}

TEST_F(KeyboardTest, ZoomKeysZoomTheSelectedTabsPageAlone)
{
    OpenTabs(2);
    // The width is in the page's own pixels, which shrink in number as the zoom grows: a view 1100
    // wide at level 1.0 reports about 1000 at 1.1.
    auto pageWidth = [&] { return std::atoi(PageScriptResult(EngineOf(1), "window.innerWidth").c_str()); };
    int width = pageWidth();
    std::string typed = Page().UrlTextBox.Text();
    // From the address box too: these are no text editing.
    struct {
        // The levels build on each other: 1.0 goes up through 1.1 and 1.25 to 1.5, comes back
        // down, is reset by Ctrl+0, dips to 0.9 and ends at 1.1. Moving a row changes what the
        // rows after it must expect.
        char const* keys;
        FocusIn focus;
        double level;
    } const rows[] = {
        {"ctrl+plus", FocusIn::Page, 1.1},        {"ctrl+equal", FocusIn::AddressBox, 1.25},
        {"ctrl+KP_Add", FocusIn::TabStrip, 1.5},  {"ctrl+minus", FocusIn::AddressBox, 1.25},
        {"ctrl+KP_Subtract", FocusIn::Page, 1.1}, {"ctrl+0", FocusIn::AddressBox, 1.0},
        {"ctrl+minus", FocusIn::AddressBox, 0.9}, {"ctrl+plus", FocusIn::AddressBox, 1.0},
        {"ctrl+plus", FocusIn::Page, 1.1},
    };
    for (auto const& row : rows) {
        PutFocus(row.focus);
        // The tolerance allows for floating-point rounding and is far below the smallest step
        // between levels, 0.1.
        EXPECT_TRUE(
            Press(row.keys, [&] { return std::abs(webkit_web_view_get_zoom_level(EngineOf(1)) - row.level) < 0.01; }))
            << row.keys << " gave " << webkit_web_view_get_zoom_level(EngineOf(1)) << ", not " << row.level;
        EXPECT_EQ(webkit_web_view_get_zoom_level(EngineOf(0)), 1.0) << row.keys;
    }
    // None of the keys pressed in the address box may have typed a character there.
    EXPECT_EQ(Page().UrlTextBox.Text(), typed);
    // The page is laid out larger: fewer of its pixels fit across.
    EXPECT_TRUE(PumpUntil([&] { return pageWidth() < width; })) << pageWidth() << " of " << width;

    // Each tab keeps its own.
    ASSERT_TRUE(Press("ctrl+Tab", [&] { return Page().TabsPivot.SelectedIndex() == 0; }));
    ASSERT_TRUE(Press("ctrl+minus", [&] { return webkit_web_view_get_zoom_level(EngineOf(0)) < 1.0; }));
    // 1.1 is the level the last row left on tab 1; zooming tab 0 must not touch it.
    EXPECT_NEAR(webkit_web_view_get_zoom_level(EngineOf(1)), 1.1, 0.01);
}

} // namespace
} // namespace quorvi::test
