#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// Links the person opens in a tab of its own: a middle or Ctrl click, or
// the link's context menu. The new tab goes next to the tab of the link,
// behind it unless Shift was held too.
class LinkTabsTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        for (std::string name : {"first", "second"})
            Home().Serve("/target/" + name, HtmlPage(name, name), "text/html; charset=utf-8");
        Home().Serve("/other", HtmlPage("other", "other"), "text/html; charset=utf-8");
        Home().Serve("/files/report.bin", "the report", "application/octet-stream");
    }

    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    WebKitWebView* EngineView(uint32_t tab) const { return EngineViewOf(WebViewOf(tab)); }

    // The first tab shows a link to `path` filling its page (titled "to"
    // and the path), a second tab
    // "other" stands after it; the first is in front.
    void ShowLink(std::string const& path, bool toNewWindow = false)
    {
        std::string const name = "/link-to" + path + (toNewWindow ? "/new-window" : "");
        Home().Serve(name,
                     "<!doctype html><title>" + Title(path, toNewWindow) +
                         "</title><body style=\"margin:0\"><a href=\"" + path +
                         (toNewWindow ? "\" target=\"_blank" : "") +
                         "\" style=\"display:block;width:100vw;height:100vh\">link</a>",
                     "text/html; charset=utf-8");
        // Shown already: loading it again could take the click away.
        if (WebViewOf(0).Source().ToString() != HomeAddress() + name)
            WebViewOf(0).Navigate(Uri(HomeAddress() + name));
        ASSERT_TRUE(WaitForTitle(0, Title(path, toNewWindow)));
        if (Page().TabsPivot.Items().Size() < 2) {
            Page().AddNewTab(HomeAddress() + "/other");
            ASSERT_TRUE(WaitForTitle(1, "other"));
        }
        Page().TabsPivot.SelectedIndex(0);
    }

    static std::string Title(std::string const& path, bool toNewWindow)
    {
        return "to " + path + (toNewWindow ? " in a new window" : "");
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (uint32_t i = 0; i < Page().TabsPivot.Items().Size(); ++i)
            titles.push_back(TitleOf(i));
        return titles;
    }

    void CloseAllButTwo()
    {
        while (Page().TabsPivot.Items().Size() > 2)
            Page().CloseTab(Tab(1));
    }
};

TEST_F(LinkTabsTest, MiddleAndCtrlClicksOpenTheLinkBesideItsTabBehindOrInFront)
{
    struct Case {
        char const* what;
        int button;
        std::vector<std::string> held;
        bool inFront;
    } const cases[] = {
        {"a middle click", 2, {}, false},
        {"Ctrl and a click", 1, {"ctrl"}, false},
        {"Ctrl, Shift and a click", 1, {"ctrl", "shift"}, true},
    };
    for (Case const& each : cases) {
        SCOPED_TRACE(each.what);
        ShowLink("/target/first");
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), each.button, each.held));
        ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 3; }));
        ASSERT_TRUE(WaitForTitle(1, "first"));
        EXPECT_EQ(Titles(), (std::vector<std::string>{"to /target/first", "first", "other"}));
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), each.inFront ? 1 : 0);
        EXPECT_EQ(WebViewOf(0).Source().ToString(), HomeAddress() + "/link-to/target/first")
            << "the link's own tab stays where it was";
        CloseAllButTwo();
    }

    // Links opened behind one tab line up after it in the order opened.
    ShowLink("/target/first");
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), 2, {}));
    ASSERT_TRUE(WaitForTitle(1, "first"));
    ShowLink("/target/second");
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), 2, {}));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 4; }));
    ASSERT_TRUE(WaitForTitle(2, "second")) << testing::PrintToString(Titles());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"to /target/second", "first", "second", "other"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    CloseAllButTwo();

    // A link to a new window too: behind, beside its tab.
    ShowLink("/target/first", true);
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), 2, {}));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 3; }));
    ASSERT_TRUE(WaitForTitle(1, "first"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"to /target/first in a new window", "first", "other"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    CloseAllButTwo();

    // A plain click is the page's own: it follows the link in its tab.
    ShowLink("/target/first");
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), 1, {}));
    ASSERT_TRUE(WaitForTitle(0, "first"));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 2u);
}

// A page that answers the person's click by clicking a link itself, with
// Ctrl or the middle button, opens no tab: the engine tells only the
// person's own buttons and keys, and the page's clicks are plain ones.
TEST_F(LinkTabsTest, APagesOwnCtrlAndMiddleClicksOpenNoTab)
{
    Home().Serve("/clicks-links",
                 "<!doctype html><title>clicks links</title><body style=\"margin:0\">"
                 "<a id=link href=\"/target/first\">link</a>"
                 "<div style=\"width:100vw;height:100vh\" onclick=\"for (let i = 0; i < 20; ++i) "
                 "link.dispatchEvent(new MouseEvent('click', {button: i % 2, ctrlKey: true, bubbles: true, "
                 "cancelable: true}))\"></div>",
                 "text/html; charset=utf-8");
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/clicks-links"));
    ASSERT_TRUE(WaitForTitle(0, "clicks links"));
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0))));
    ASSERT_TRUE(WaitForTitle(0, "first")) << "followed in the page's own tab";
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
}

// The menu the engine shows on a link, as the person would choose from it.
struct LinkMenu {
    GtkWidget* popover = nullptr;
    std::string action;
    GVariant* target = nullptr;

    ~LinkMenu()
    {
        if (target)
            g_variant_unref(target);
    }

    // The shown menu's item labelled `label`, found in its model.
    bool FindItem(GtkWidget* view, std::string const& label)
    {
        popover = Descendant(
            view, [](GtkWidget* widget) { return GTK_IS_POPOVER_MENU(widget) && gtk_widget_get_visible(widget); });
        GMenuModel* model = popover ? gtk_popover_menu_get_menu_model(GTK_POPOVER_MENU(popover)) : nullptr;
        return model && FindIn(model, label);
    }

    bool FindIn(GMenuModel* model, std::string const& label)
    {
        for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
            char* text = nullptr;
            char* name = nullptr;
            if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_LABEL, "s", &text) && label == text &&
                g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_ACTION, "s", &name)) {
                action = name;
                target = g_menu_model_get_item_attribute_value(model, i, G_MENU_ATTRIBUTE_TARGET, nullptr);
            }
            g_free(text);
            g_free(name);
            if (!action.empty())
                return true;
            GMenuLinkIter* links = g_menu_model_iterate_item_links(model, i);
            GMenuModel* inner = nullptr;
            bool found = false;
            while (!found && g_menu_link_iter_get_next(links, nullptr, &inner)) {
                found = FindIn(inner, label);
                g_object_unref(inner);
            }
            g_object_unref(links);
            if (found)
                return true;
        }
        return false;
    }
};

TEST_F(LinkTabsTest, TheLinksMenuOpensItInANewTabBehindItsOwn)
{
    ShowLink("/target/first");
    GtkWidget* view = GTK_WIDGET(EngineView(0));
    ASSERT_TRUE(ClickMiddleOf(view, 3, {}));
    LinkMenu menu;
    ASSERT_TRUE(PumpUntil([&] { return menu.FindItem(view, "Открыть ссылку в новой вкладке"); }));
    EXPECT_TRUE(gtk_widget_activate_action_variant(menu.popover, menu.action.c_str(), menu.target));
    gtk_popover_popdown(GTK_POPOVER(menu.popover));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 3; }));
    ASSERT_TRUE(WaitForTitle(1, "first"));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"to /target/first", "first", "other"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
}

TEST_F(LinkTabsTest, ALinkToADownloadLeavesNoTabBehind)
{
    std::set<std::string> const before = DownloadedNames();
    ShowLink("/files/report.bin");
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineView(0)), 2, {}));
    auto dialog = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Heading(), "Загрузка завершена") << dialog->Content();
    dialog->Click("Отмена");
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsOpen(); }));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"to /files/report.bin", "other"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    for (auto const& name : DownloadedNames())
        if (!before.count(name))
            std::filesystem::remove(DownloadsFolder() / name);
}

} // namespace
} // namespace quorvi::test
