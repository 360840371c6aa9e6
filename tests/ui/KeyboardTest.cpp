#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;

class KeyboardTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/next", HtmlPage("Дальше", "next"), "text/html; charset=utf-8");
    }

    enum class FocusIn { AddressBox, TabStrip, Page };

    // Puts the focus there, on the selected tab's page for Page.
    void PutFocus(FocusIn where) const
    {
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

    // Opens tabs on the home page until there are `count`; the last is selected.
    void OpenTabs(uint32_t count) const
    {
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
    Page().TabsPivot.Focus(ui::FocusState::Programmatic);
    Click(Page().BtnNewTab);
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    EXPECT_TRUE(AddressBoxReadyToTypeOver());
}

TEST_F(KeyboardTest, AnAddressArrivingDoesNotUndoWhatIsBeingTyped)
{
    GtkEditable* box = GTK_EDITABLE(WidgetOf(Page().UrlTextBox));
    gtk_editable_set_text(box, "quorvi");
    gtk_editable_set_position(box, -1);
    Page().UrlTextBox.Text(HomeAddress() + "/next");
    EXPECT_FALSE(AddressBoxReadyToTypeOver());
}

TEST_F(KeyboardTest, AcceleratorsDeclaredInTheMarkupPressTheirControlsFromAnywhere)
{
    // From inside the web page, which must not swallow them.
    WebViewOf(0).Focus(ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));

    for (char const* keys : {"ctrl+l", "alt+d", "F6"}) {
        WebViewOf(1).Focus(ui::FocusState::Programmatic);
        ASSERT_FALSE(HasFocusWithin(Page().UrlTextBox));
        EXPECT_TRUE(Press(keys, [&] { return AddressBoxReadyToTypeOver(); })) << keys;
    }

    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    WebViewOf(1).Navigate(platform::foundation::Uri(HomeAddress() + "/next"));
    ASSERT_TRUE(WaitForTitle(1, "Дальше"));
    WebViewOf(1).Focus(ui::FocusState::Programmatic);
    EXPECT_TRUE(Press("alt+Left", [&] { return TitleOf(1) == "Домашняя"; }));
}

TEST_F(KeyboardTest, TooltipsNameTheShortcuts)
{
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
    while (Focused() != WidgetOf(closeButton) && presses < 12) {
        GtkWidget* before = Focused();
        ASSERT_TRUE(Press("Tab", [&] { return Focused() != before; })) << "Tab moved the focus nowhere";
        ++presses;
    }
    ASSERT_EQ(Focused(), WidgetOf(closeButton)) << "after " << presses << " presses of Tab";
    // Address box, go, new tab, about, the tab strip, then the close button.
    EXPECT_EQ(presses, 5);
    EXPECT_TRUE(Press("space", [&] { return Page().TabsPivot.Items().Size() == 1; }));
}

TEST_F(KeyboardTest, CtrlWClosesTheSelectedTabAsItsCloseButtonDoes)
{
    OpenTabs(3);
    Page().TabsPivot.SelectedIndex(1);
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
    ASSERT_TRUE(Press("ctrl+w", [&] { return !(WebViewOf(0) == lastView); }));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress());
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));
}

TEST_F(KeyboardTest, CtrlTabAndCtrlShiftTabGoRoundTheTabs)
{
    OpenTabs(3);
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

} // namespace
} // namespace quorvi::test
