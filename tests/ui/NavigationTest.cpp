/*
 * Drives the address box, the Go and Back buttons and the tabs as a user would, then checks which
 * address loaded and what the box, the tab titles and the focus show. The suite registers its
 * pages once on the home server under distinct titles, so a title tells which page has loaded.
 * Each test begins with the home page loaded in tab 0. Loading is asynchronous, so after acting a
 * test pumps events until a title appears or a navigation completes before it compares the result.
 */
#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;

class NavigationTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/privet", HtmlPage("Привет", "Привет"), "text/html; charset=utf-8");
        Home().Serve("/one", HtmlPage("Первая", "Первая"), "text/html; charset=utf-8");
        Home().Serve("/two", HtmlPage("Вторая", "Вторая"), "text/html; charset=utf-8");
        Home().Serve("/page", HtmlPage("Страница", "Страница"), "text/html; charset=utf-8");
        Home().Serve("/untitled", HtmlPage("", ""), "text/html; charset=utf-8");
        // Has no title element, so the tab can get this name only from the script.
        Home().Serve("/late-title",
                     "<!doctype html><html><head><meta charset=\"utf-8\"></head><body><script>"
                     "document.title = 'Позже';</script></body></html>",
                     "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        // A fatal failure here keeps the test body from running. Waiting also keeps the home
        // page's own load from being mistaken for one the test starts.
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    // "127.0.0.1:PORT/path": typed without a scheme, it becomes https.
    static std::string Typed(std::string const& path) { return "127.0.0.1:" + std::to_string(Home().Port()) + path; }

    // Replaces the box's whole text and clicks, without waiting for a load; callers wait for the
    // title they expect.
    void Go(std::string const& text)
    {
        Page().UrlTextBox.Text(text);
        Click(Page().BtnGo);
    }
};

TEST_F(NavigationTest, TypedAddressLoadsInTheSelectedTabAndNamesIt)
{
    // The blanks around the address, among them a no-break space, must be dropped: the address
    // shown afterwards has none.
    Go("  " + Typed("/privet") + "\u00A0");
    EXPECT_TRUE(WaitForTitle(0, "Привет"));
    EXPECT_EQ(WebViewOf(0).DocumentTitle(), "Привет");
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/privet");
}

TEST_F(NavigationTest, WordsAreSearchedForOnTheSearchHost)
{
    // The query is escaped as UTF-8 bytes, so "к" becomes %D0%BA, and a space becomes %20 rather
    // than "+".
    Go("кот и пёс");
    EXPECT_TRUE(WaitForTitle(0, "Поиск"));
    EXPECT_EQ(WebViewOf(0).Source().RawUri(),
              HomeAddress() + "/search?q=%D0%BA%D0%BE%D1%82%20%D0%B8%20%D0%BF%D1%91%D1%81");
    // Shown for reading: the words, not their escapes; the spaces stay
    // escaped, so that Enter on the shown address loads it again.
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/search?q=кот%20и%20пёс");
}

// Enter on the address box's text, as shown after a navigation, asks for
// the same resource again: the shown form decodes nothing that would change
// the address, and hides nothing that could disguise it.
TEST_F(NavigationTest, EnterOnTheShownAddressAsksForTheSameResourceAgain)
{
    // Gets one entry per completed navigation, an empty string if the event has no address, so its
    // size serves as a count of completions.
    std::vector<std::string> reached;
    WebViewOf(0).NavigationCompleted([&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
        reached.push_back(args.Uri() ? args.Uri().RawUri() : "");
    });
    // Decoding some escapes would change the request: %26 shown as "&" would end the value of q
    // and start another parameter. Others are invisible once decoded, such as %E2%80%AE, the
    // right-to-left override. Rows with a null second field check only that Enter gets back to the
    // same address.
    struct {
        char const* path;
        char const* shown; // what the box shows after the host, when it matters
    } const rows[] = {
        {"/page?t=a%20b", "/page?t=a%20b"},
        {"/page?q=a%26b&c=d", nullptr},
        {"/page?q=1%2B1", nullptr},
        {"/page?q=a+b", nullptr},
        {"/page?a=b%3Dc", nullptr},
        {"/dir%2Fpage", nullptr},
        {"/page?q=%23%3F%25", nullptr},
        {"/page?q=%D0%BA%D0%BE%D1%82%20%D0%B8%20%D0%BF%D1%91%D1%81", "/page?q=кот%20и%20пёс"},
        {"/%D0%BF%D1%83%D1%82%D1%8C/page?x=1", "/путь/page?x=1"},
        {"/page?f=%E2%80%AEgpj.exe", "/page?f=%E2%80%AEgpj.exe"},
        {"/page?q=%C2%A0%EF%BB%BF%E2%80%8B%D8%9C", nullptr},
    };
    for (auto const& row : rows) {
        // On the first row this is 0 if nothing has completed yet: Navigate fills reached[0] and
        // Enter fills reached[1], and those two must match.
        std::size_t before = reached.size();
        WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + row.path));
        ASSERT_TRUE(PumpUntil([&] { return reached.size() == before + 1; })) << row.path;
        std::string shown = Page().UrlTextBox.Text();
        if (row.shown) {
            EXPECT_EQ(shown, HomeAddress() + row.shown);
        }

        // Enter moves the focus to the tabs, so each row has to put it back in the box.
        Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
        ASSERT_TRUE(PumpUntil([&] { return reached.size() == before + 2; })) << row.path << " shown as " << shown;
        // Compared with the address actually reached, not with the row's path, so the engine's own
        // rewriting of an address does not matter.
        EXPECT_EQ(reached.back(), reached[before]) << row.path << " shown as " << shown;
    }
}

TEST_F(NavigationTest, TextThatMakesNoAddressOrNothingLoadsNothing)
{
    for (std::string text : {"", "   \t ", "http:no-host.test", "."}) {
        Go(text);
        // No load is expected, so there is no title to wait for; handling the pending events gives
        // an unwanted navigation a chance to show.
        PumpPending();
        EXPECT_EQ(Page().UrlTextBox.Text(), text);
        EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress() + "/") << "typed: " << text;
    }
}

TEST_F(NavigationTest, OnlyTheSelectedTabNavigates)
{
    Click(Page().BtnNewTab);
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    // The new tab is at index 1; going back to tab 0 makes the selected tab differ from the newest
    // one.
    Page().TabsPivot.SelectedIndex(0);

    Go(Typed("/one"));

    EXPECT_TRUE(WaitForTitle(0, "Первая"));
    EXPECT_EQ(TitleOf(1), "Домашняя");
    EXPECT_EQ(WebViewOf(1).Source().RawUri(), HomeAddress() + "/");
}

TEST_F(NavigationTest, EnterNavigatesAndMovesTheFocusToTheTabsButGoDoesNot)
{
    Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
    Page().UrlTextBox.Text(Typed("/one"));
    Click(Page().BtnGo);
    EXPECT_TRUE(WaitForTitle(0, "Первая"));
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));

    Page().UrlTextBox.Text(Typed("/two"));
    // An ordinary key must leave the focus in the box; only then does the move after Return mean
    // anything.
    PressKey(Page().UrlTextBox, GDK_KEY_a);
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));
    PressKey(Page().UrlTextBox, GDK_KEY_Return);
    // Checked before waiting for the title, because the focus moves on the key press and not when
    // the page has loaded.
    EXPECT_TRUE(HasFocusWithin(Page().TabsPivot));
    EXPECT_TRUE(WaitForTitle(0, "Вторая"));

    // Enter with nothing typed still moves the focus.
    Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
    Page().UrlTextBox.Text("");
    // The keypad's Enter has a key code of its own and must act like Return.
    PressKey(Page().UrlTextBox, GDK_KEY_KP_Enter);
    EXPECT_TRUE(HasFocusWithin(Page().TabsPivot));
}

TEST_F(NavigationTest, BackGoesBackOnlyWhenThereIsHistory)
{
    // Only the home page has been loaded so far, so there is nothing to go back to.
    Click(Page().BtnBack);
    PumpPending();
    EXPECT_EQ(TitleOf(0), "Домашняя");

    Go(Typed("/one"));
    ASSERT_TRUE(WaitForTitle(0, "Первая"));
    Page().UrlTextBox.Text("typed, not yet gone to");
    Click(Page().BtnBack);
    // The box changes only when the backward navigation completes.
    EXPECT_EQ(Page().UrlTextBox.Text(), "typed, not yet gone to");
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/");
}

TEST_F(NavigationTest, AnUnselectedTabUpdatesItsTitleButNotTheAddressBox)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    WebViewOf(1).Navigate(platform::foundation::Uri(HomeAddress() + "/two"));
    // Selected before the test waits for the load, so that tab 1 finishes while it is unselected.
    Page().TabsPivot.SelectedIndex(0);
    Page().UrlTextBox.Text("typed");

    EXPECT_TRUE(WaitForTitle(1, "Вторая"));
    EXPECT_EQ(Page().UrlTextBox.Text(), "typed");
    // Selecting the tab shows its own address.
    Page().TabsPivot.SelectedIndex(1);
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/two");
}

TEST_F(NavigationTest, TitlesAreTheLoadedDocumentsOwnEveryTime)
{
    // The two pages alternate because waiting for a title the tab already has would succeed at
    // once; a title left over from the previous page fails the wait.
    for (int round = 0; round < 3; ++round) {
        Go(Typed("/one"));
        ASSERT_TRUE(WaitForTitle(0, "Первая")) << round;
        Go(Typed("/privet"));
        ASSERT_TRUE(WaitForTitle(0, "Привет")) << round;
    }
    // A title set by the page's script counts; an empty one empties the tab's.
    Go(Typed("/late-title"));
    EXPECT_TRUE(WaitForTitle(0, "Позже"));
    Go(Typed("/untitled"));
    // The tab was named by the script just before, so an empty title here shows that the old one
    // was cleared.
    EXPECT_TRUE(WaitForTitle(0, ""));
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/untitled");
}

} // namespace
} // namespace quorvi::test
