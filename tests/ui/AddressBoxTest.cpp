#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using platform::foundation::Uri;
using Response = LoopbackServer::Response;

// The address box always names the page that is shown: after a switch of
// tabs, as soon as a page starts to show, and with the person's own typing
// kept for the tab it was typed in. Real keys and clicks, through the X
// server.
class AddressBoxTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/bank", HtmlPage("Банк", "bank"), "text/html; charset=utf-8");
        Site().Serve("/evil", HtmlPage("Чужой", "evil"), "text/html; charset=utf-8");
        // Shows at once, and never ends loading: its picture never comes
        // whole. From a server of its own: each such picture holds one of the
        // few connections the engine opens to a server, which the site's own
        // pages need.
        Response never;
        never.headers = {{"Content-Type", "image/png"}};
        never.body = std::string(4096, 'x');
        never.chunkSize = 1024;
        never.lastPieceWaitsFor = [] { return false; };
        Pictures().Serve("/never.png", never);
        Site().Serve("/fake", HtmlPage("Вход", "<p>log in</p><img src='" + Pictures().Url("/never.png") + "'>"),
                     "text/html; charset=utf-8");
        Home().Serve("/links", HtmlPage("Ссылки", "<a id=to href='" + Site().Url("/fake") + "'>fake</a>"),
                     "text/html; charset=utf-8");
        Home().Serve("/opener",
                     HtmlPage("Открывает", "<script>var popup;</script>"
                                           "<button id=open onclick=\"popup = window.open('/bank')\">open</button>"),
                     "text/html; charset=utf-8");
    }

    static LoopbackServer& Pictures()
    {
        static LoopbackServer server;
        return server;
    }

    static std::string Address(std::string const& path) { return HomeAddress() + path; }

    std::string Box() const { return Page().UrlTextBox.Text(); }

    bool BoxShows(std::string const& text) const
    {
        return PumpUntil([&] { return Box() == text; }, std::chrono::seconds(10));
    }

    // Loads `address` in tab `index` and waits until it has loaded.
    void Load(uint32_t index, std::string const& address, std::string const& title) const
    {
        bool completed = false;
        auto token = WebViewOf(index).NavigationCompleted(
            [&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
                completed = args.Uri() && args.Uri().RawUri() == address;
            });
        WebViewOf(index).Navigate(Uri(address));
        EXPECT_TRUE(PumpUntil([&] { return completed; })) << address;
        WebViewOf(index).NavigationCompleted(token);
        ASSERT_EQ(TitleOf(index), title) << address;
    }

    bool Loading(uint32_t index) const { return webkit_web_view_is_loading(EngineViewOf(WebViewOf(index))); }

    bool ClickInto(ui::FrameworkElement const& element) const { return ClickMiddleOf(WidgetOf(element)); }

    void TypeIntoBox(std::string const& text) const
    {
        ASSERT_TRUE(ClickInto(Page().UrlTextBox));
        ASSERT_TRUE(PressKeys("ctrl+a"));
        ASSERT_TRUE(TypeText(text));
        ASSERT_TRUE(BoxShows(text));
    }
};

TEST_F(AddressBoxTest, ASwitchOfTabsShowsTheSelectedTabsOwnAddress)
{
    Load(0, Address("/bank"), "Банк");
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    Load(1, Site().Url("/evil"), "Чужой");
    ASSERT_TRUE(BoxShows(Site().Url("/evil")));

    struct {
        char const* keys;
        int selected;
        std::string shown;
    } const rows[] = {
        {"ctrl+shift+Tab", 0, Address("/bank")},
        {"ctrl+Tab", 1, Site().Url("/evil")},
        {"ctrl+Page_Up", 0, Address("/bank")},
        {"ctrl+Page_Down", 1, Site().Url("/evil")},
    };
    for (auto const& row : rows) {
        ASSERT_TRUE(Press(row.keys, [&] { return Page().TabsPivot.SelectedIndex() == row.selected; })) << row.keys;
        EXPECT_EQ(Box(), row.shown) << row.keys;
    }

    // A click on the other tab's header, and a selection made by the program.
    GtkWidget* bankHeader = gtk_widget_get_parent(WidgetOf(Tab(0).Header().as<ui::FrameworkElement>()));
    ASSERT_TRUE(ClickMiddleOf(bankHeader));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.SelectedIndex() == 0; }));
    EXPECT_EQ(Box(), Address("/bank"));
    Page().TabsPivot.SelectedIndex(1);
    EXPECT_EQ(Box(), Site().Url("/evil"));

    // Closing the selected tab shows the one that takes its place.
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 3; }));
    ASSERT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Box(), Page().TabsPivot.SelectedIndex() == 0 ? Address("/bank") : Site().Url("/evil"));
}

TEST_F(AddressBoxTest, APageOverPlainHttpIsMarkedNotSecure)
{
    GtkEntry* box = GTK_ENTRY(WidgetOf(Page().UrlTextBox));
    auto marked = [&] {
        char const* icon = gtk_entry_get_icon_name(box, GTK_ENTRY_ICON_PRIMARY);
        return icon && std::string(icon) == "channel-insecure-symbolic";
    };
    Load(0, Address("/bank"), "Банк");
    EXPECT_FALSE(marked());
    Load(0, Site().Url("/evil"), "Чужой");
    ASSERT_TRUE(marked());
    char* tooltip = gtk_entry_get_icon_tooltip_text(box, GTK_ENTRY_ICON_PRIMARY);
    EXPECT_STREQ(tooltip, "Не защищено");
    g_free(tooltip);
    GtkWidget* icon = Descendant(GTK_WIDGET(box), [](GtkWidget* widget) { return GTK_IS_IMAGE(widget); });
    ASSERT_TRUE(icon);
    char* named =
        gtk_test_accessible_check_property(GTK_ACCESSIBLE(icon), GTK_ACCESSIBLE_PROPERTY_LABEL, "Не защищено");
    EXPECT_EQ(named, nullptr) << named;
    g_free(named);

    // It goes with its page: another tab's https page, and back.
    ASSERT_TRUE(Press("ctrl+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
    EXPECT_FALSE(marked());
    Page().TabsPivot.SelectedIndex(0);
    EXPECT_TRUE(marked());
    Load(0, Address("/bank"), "Банк");
    EXPECT_FALSE(marked());
}

TEST_F(AddressBoxTest, TypedTextStaysWithTheTabItWasTypedIn)
{
    Load(0, Address("/bank"), "Банк");
    int completed = 0;
    WebViewOf(0).NavigationCompleted(
        [&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const&) { ++completed; });

    // Neither way of opening a tab takes the typing along.
    struct {
        char const* how;
        std::function<void()> open;
    } const rows[] = {
        {"Ctrl+T", [&] { ASSERT_TRUE(PressKeys("ctrl+t")); }},
        {"the new-tab button", [&] { ASSERT_TRUE(ClickInto(Page().BtnNewTab)); }},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.how);
        Page().TabsPivot.SelectedIndex(0);
        TypeIntoBox("half typed");
        uint32_t before = Page().TabsPivot.Items().Size();
        row.open();
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == before + 1; }));
        ASSERT_TRUE(WaitForTitle(before, "Домашняя"));
        EXPECT_TRUE(BoxShows(HomeAddress() + "/"));
        // Enter goes to the new tab's own address, not to the typing.
        ASSERT_TRUE(Press("Return", [&] { return HasFocusWithin(Page().TabsPivot); }));
        EXPECT_EQ(WebViewOf(before).Source().RawUri(), HomeAddress() + "/");

        // Back in the first tab, the typing is there again, and still the
        // person's: a load of the page's own that ends meanwhile keeps it.
        Page().TabsPivot.SelectedIndex(0);
        EXPECT_EQ(Box(), "half typed");
        Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
        int const done = completed;
        ASSERT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "location.reload(); 'reloading'"), "reloading");
        ASSERT_TRUE(PumpUntil([&] { return completed == done + 1; }));
        EXPECT_EQ(Box(), "half typed");
    }
}

TEST_F(AddressBoxTest, APageShowsItsAddressAsSoonAsItStartsToShow)
{
    // A link the person clicks: the new page shows, its picture never ends.
    Load(0, Address("/links"), "Ссылки");
    ASSERT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "document.getElementById('to').click(); 'clicked'"),
              "clicked");
    EXPECT_TRUE(BoxShows(Site().Url("/fake")));
    EXPECT_TRUE(Loading(0));
    EXPECT_EQ(TitleOf(0), "Ссылки") << "the title still waits for the end of the load";

    // A popup whose opener sends it elsewhere a while after it has loaded.
    Load(0, Address("/opener"), "Открывает");
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineViewOf(WebViewOf(0)))));
    ASSERT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "document.getElementById('open').click(); 'clicked'"),
              "clicked");
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
    ASSERT_TRUE(WaitForTitle(1, "Банк"));
    ASSERT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    EXPECT_TRUE(BoxShows(Address("/bank")));
    ASSERT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "popup.location = '" + Site().Url("/fake") + "'; 'sent'"),
              "sent");
    EXPECT_TRUE(BoxShows(Site().Url("/fake")));
    EXPECT_TRUE(Loading(1));

    // Not over what the person is typing, and not for a tab out of sight.
    TypeIntoBox("mine");
    bool reachedBank = false;
    auto token =
        WebViewOf(1).NavigationCompleted([&](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
            reachedBank = reachedBank || (args.Uri() && args.Uri().RawUri() == Address("/bank"));
        });
    ASSERT_EQ(PageScriptResult(EngineViewOf(WebViewOf(0)), "popup.location = '" + Address("/bank") + "'; 'sent'"),
              "sent");
    ASSERT_TRUE(PumpUntil([&] { return reachedBank; }));
    WebViewOf(1).NavigationCompleted(token);
    EXPECT_EQ(Box(), "mine");
    Page().TabsPivot.SelectedIndex(0);
    ASSERT_TRUE(BoxShows(Address("/opener")));
    Load(1, Site().Url("/evil"), "Чужой");
    EXPECT_EQ(Box(), Address("/opener"));
}

TEST_F(AddressBoxTest, TheReachedAddressShowsWhenTheTypedTextWasSent)
{
    // Typed without a scheme, the address reached is https.
    std::string const typed = "127.0.0.1:" + std::to_string(Home().Port()) + "/bank";
    struct {
        char const* how;
        std::function<void()> send;
    } const rows[] = {
        {"Enter, then a click into the box",
         [&] {
             ASSERT_TRUE(PressKeys("Return"));
             ASSERT_TRUE(ClickInto(Page().UrlTextBox));
         }},
        // As a screen reader presses it: the focus stays in the box.
        {"the go button's own action", [&] { Click(Page().BtnGo); }},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.how);
        Load(0, Address("/links"), "Ссылки");
        TypeIntoBox(typed);
        row.send();
        ASSERT_TRUE(WaitForTitle(0, "Банк"));
        EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));
        EXPECT_TRUE(BoxShows(Address("/bank")));
    }
}

TEST_F(AddressBoxTest, KeysTypedAfterCtrlTAllGoToTheNewTabsBox)
{
    std::string const words = "example words";
    struct {
        char const* when;
        std::function<bool()> waitFor; // after Ctrl+T, before typing
    } const rows[] = {
        {"at once", [] { return true; }},
        {"once the tab is there", [&] { return Page().TabsPivot.Items().Size() == 2; }},
        {"once its page has loaded",
         [&] {
             return Page().TabsPivot.Items().Size() == 2 && TitleOf(1) == "Домашняя" && Box() == HomeAddress() + "/";
         }},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.when);
        Load(0, Address("/bank"), "Банк");
        ASSERT_TRUE(PressKeys("ctrl+t"));
        ASSERT_TRUE(PumpUntil(row.waitFor));
        ASSERT_TRUE(TypeText(words));
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2 && TitleOf(1) == "Домашняя"; }));
        EXPECT_TRUE(BoxShows(words));
        ASSERT_TRUE(PressKeys("Return"));
        EXPECT_TRUE(WaitForTitle(1, "Поиск"));
        EXPECT_EQ(WebViewOf(1).Source().RawUri(), HomeAddress() + "/search?q=example%20words");
        ASSERT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == 1; }));
    }
}

} // namespace
} // namespace quorvi::test
