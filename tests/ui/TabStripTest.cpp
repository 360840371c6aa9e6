#include "platform/ui/StackPanel.h"
#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;
namespace ui = platform::ui;

// The tab strip as a person handles it: tabs dragged to another place, the
// whole title over a tab, the list of every tab.
class TabStripTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        for (std::string name : {"one", "two", "three"})
            Home().Serve("/" + name, HtmlPage(name, name), "text/html; charset=utf-8");
        Home().Serve("/untitled", "<!doctype html><p>no title", "text/html; charset=utf-8");
        Home().Serve("/long", HtmlPage(LongTitle(), "long"), "text/html; charset=utf-8");
    }

    static std::string LongTitle() { return "Заголовок страницы, который в ярлык вкладки не помещается"; }

    GtkNotebook* Notebook() const { return GTK_NOTEBOOK(WidgetOf(Page().TabsPivot)); }

    // Tabs titled "one", "two", "three", the first selected.
    void ShowThreeTabs()
    {
        WebViewOf(0).Navigate(Uri(HomeAddress() + "/one"));
        ASSERT_TRUE(WaitForTitle(0, "one"));
        Page().AddNewTab(HomeAddress() + "/two");
        ASSERT_TRUE(WaitForTitle(1, "two"));
        Page().AddNewTab(HomeAddress() + "/three");
        ASSERT_TRUE(WaitForTitle(2, "three"));
        Page().TabsPivot.SelectedIndex(0);
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (uint32_t i = 0; i < Page().TabsPivot.Items().Size(); ++i)
            titles.push_back(TitleOf(i));
        return titles;
    }

    // The title in the tab's header, where a person takes hold of it.
    GtkWidget* TitleWidget(uint32_t tab) const
    {
        auto header = Tab(tab).Header().as<ui::StackPanel>();
        return WidgetOf(header.Children().GetAt(0).as<ui::FrameworkElement>());
    }

    // A point of `widget` in its window.
    static graphene_point_t InWindow(GtkWidget* widget, float x, float y)
    {
        graphene_point_t point = GRAPHENE_POINT_INIT(x, y);
        graphene_point_t inWindow{};
        EXPECT_TRUE(gtk_widget_compute_point(widget, GTK_WIDGET(gtk_widget_get_root(widget)), &point, &inWindow));
        return inWindow;
    }

    // A real drag through the X server, from the middle of one tab's title
    // to beyond the end of another's, in small steps as a hand moves.
    bool DragTab(uint32_t from, uint32_t onto)
    {
        GtkWidget* start = TitleWidget(from);
        GtkWidget* end = TitleWidget(onto);
        graphene_point_t a =
            InWindow(start, float(gtk_widget_get_width(start)) / 2, float(gtk_widget_get_height(start)) / 2);
        graphene_point_t b =
            InWindow(end, float(gtk_widget_get_width(end)) + 20, float(gtk_widget_get_height(end)) / 2);
        std::vector<std::string> command{"xdotool",   "mousemove", std::to_string(int(a.x)), std::to_string(int(a.y)),
                                         "mousedown", "1"};
        for (int step = 1; step <= 10; ++step) {
            float x = a.x + (b.x - a.x) * float(step) / 10;
            command.insert(command.end(),
                           {"sleep", "0.05", "mousemove", std::to_string(int(x)), std::to_string(int(a.y))});
        }
        command.insert(command.end(), {"sleep", "0.1", "mouseup", "1"});
        return bool(RunProgram(command));
    }
};

TEST_F(TabStripTest, ADraggedTabMovesAndClosingAndSelectingStillFindTheRightTabs)
{
    ShowThreeTabs();
    ui::PivotItem first = Tab(0);
    ASSERT_TRUE(DragTab(0, 2));
    std::vector<std::string> const dragged{"two", "three", "one"};
    ASSERT_TRUE(PumpUntil([&] { return Titles() == dragged; })) << testing::PrintToString(Titles());
    // The items follow the strip, page for page.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(gtk_notebook_get_nth_page(Notebook(), int(i)),
                  gtk_widget_get_parent(WidgetOf(Tab(i).Content().as<ui::FrameworkElement>())))
            << "tab " << i;
    EXPECT_EQ(Page().TabsPivot.SelectedItem(), first) << "the dragged tab stays selected";
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 2);
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/one");

    // Its close button closes it, and the one before it in front comes back.
    Page().TabsPivot.SelectedIndex(1);
    Page().TabsPivot.SelectedIndex(2);
    Click(CloseButtonOf(first));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"two", "three"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    Page().TabsPivot.SelectedIndex(0);
    EXPECT_EQ(TitleOf(uint32_t(Page().TabsPivot.SelectedIndex())), "two");
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/two");
}

TEST_F(TabStripTest, EachTabShowsItsWholeTitleOverItAndInTheListOfTabs)
{
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/long"));
    ASSERT_TRUE(WaitForTitle(0, LongTitle()));
    GtkWidget* page = gtk_notebook_get_nth_page(Notebook(), 0);
    GtkWidget* header = gtk_notebook_get_tab_label(Notebook(), page);
    ASSERT_TRUE(header);
    // The header itself is cut short.
    EXPECT_LT(gtk_widget_get_width(TitleWidget(0)), 200);
    EXPECT_STREQ(gtk_widget_get_tooltip_text(header), LongTitle().c_str());
    EXPECT_STREQ(gtk_notebook_get_menu_label_text(Notebook(), page), LongTitle().c_str());
    EXPECT_TRUE(gtk_notebook_get_tab_reorderable(Notebook(), page));

    // A right click on the strip opens the toolkit's list of tabs.
    ASSERT_TRUE(ClickMiddleOf(TitleWidget(0), 3, {}));
    GtkWidget* list = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        list = Descendant(GTK_WIDGET(Notebook()),
                          [](GtkWidget* widget) { return GTK_IS_POPOVER(widget) && gtk_widget_get_visible(widget); });
        return list != nullptr;
    }));
    if (list)
        gtk_popover_popdown(GTK_POPOVER(list));
}

TEST_F(TabStripTest, TheWindowIsNamedAfterTheSelectedTabsPage)
{
    auto windowTitle = [&] {
        return std::string(gtk_window_get_title(GTK_WINDOW(gtk_widget_get_root(WidgetOf(Page().TabsPivot)))));
    };
    EXPECT_TRUE(PumpUntil([&] { return windowTitle() == "Домашняя — Quorvi Browser"; })) << windowTitle();
    ShowThreeTabs();
    EXPECT_EQ(windowTitle(), "one — Quorvi Browser");
    Page().TabsPivot.SelectedIndex(2);
    EXPECT_EQ(windowTitle(), "three — Quorvi Browser");
    // A page reached in the selected tab; one behind it changes nothing.
    WebViewOf(2).Navigate(Uri(HomeAddress() + "/two"));
    EXPECT_TRUE(PumpUntil([&] { return windowTitle() == "two — Quorvi Browser"; })) << windowTitle();
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/three"));
    ASSERT_TRUE(WaitForTitle(0, "three"));
    EXPECT_EQ(windowTitle(), "two — Quorvi Browser");
    // A page without a title, and a tab closed: the next one's name.
    WebViewOf(2).Navigate(Uri(HomeAddress() + "/untitled"));
    EXPECT_TRUE(PumpUntil([&] { return windowTitle() == "Quorvi Browser"; })) << windowTitle();
    Page().CloseTab(Tab(2));
    EXPECT_TRUE(PumpUntil([&] { return windowTitle() == "two — Quorvi Browser"; })) << windowTitle();
}

} // namespace
} // namespace quorvi::test
