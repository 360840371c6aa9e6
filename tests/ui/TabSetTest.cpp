#include "support/BrowserFixture.h"
#include "support/FinalizedWatch.h"
#include "support/Sanitizers.h"
#include "support/Widgets.h"

#include "platform/ui/PivotItemImpl.h"
#include "platform/ui/StackPanel.h"
#include "support/HtmlPage.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using TabSetTest = BrowserTest;

// A new tab's home page has been asked for and not yet started when the
// address the person asked for comes: that one is the page shown. The
// engine could lose the second load, leaving the tab blank: over a dozen
// tabs, in about one run in six of twelve side by side.
TEST_F(TabSetTest, AnAddressAskedAtOnceOfANewTabIsThePageItShows)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    Home().Serve("/asked", HtmlPage("спрошенная", "спрошенная"), "text/html; charset=utf-8");
    for (uint32_t tab = 1; tab <= 12; ++tab) {
        SCOPED_TRACE(tab);
        Click(Page().BtnNewTab);
        ASSERT_EQ(Page().TabsPivot.Items().Size(), tab + 1);
        WebViewOf(tab).Navigate(platform::foundation::Uri(HomeAddress() + "/asked"));
        ASSERT_TRUE(WaitForTitle(tab, "спрошенная")) << TitleOf(tab);
    }
}

TEST_F(TabSetTest, NewTabIsAppendedAndSelectedWhicheverTabWasSelected)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    Page().TabsPivot.SelectedIndex(0);

    Click(Page().BtnNewTab);

    ASSERT_EQ(Page().TabsPivot.Items().Size(), 4u);
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 3);
    EXPECT_EQ(TitleOf(3), "Загрузка...");
    EXPECT_EQ(WebViewOf(3).Source().RawUri(), HomeAddress());
    EXPECT_TRUE(WaitForTitle(3, "Домашняя"));
}

TEST_F(TabSetTest, ClosingATabRemovesThatItemAloneEvenOnTheSameAddress)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    auto first = Tab(0);
    auto second = Tab(1);

    Click(CloseButtonOf(first));

    ASSERT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_EQ(Tab(0), second);
    EXPECT_EQ(Page().TabsPivot.SelectedItem(), second);
}

// A real click on a close button: pressing it must not first select its
// tab, so closing a tab out of sight leaves the one in sight selected.
TEST_F(TabSetTest, ClosingATabWithTheMouseKeepsTheSelectedTab)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    ASSERT_TRUE(WaitForTitle(2, "Домашняя"));
    auto second = Tab(1);
    auto third = Tab(2);

    ASSERT_TRUE(ClickMiddleOf(WidgetOf(CloseButtonOf(Tab(0)))));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_EQ(Tab(0), second);
    EXPECT_EQ(Page().TabsPivot.SelectedItem(), third);

    // The selected tab's own button still closes it.
    ASSERT_TRUE(ClickMiddleOf(WidgetOf(CloseButtonOf(third))));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 1; }));
    EXPECT_EQ(Page().TabsPivot.SelectedItem(), second);
}

TEST_F(TabSetTest, ClosingTheLastTabOpensAFreshHomeTab)
{
    auto closed = Tab(0);
    auto closedView = WebViewOf(0);
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));

    Click(CloseButtonOf(closed));

    ASSERT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_NE(Tab(0), closed);
    EXPECT_NE(WebViewOf(0), closedView);
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    EXPECT_EQ(TitleOf(0), "Загрузка...");
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress());
}

TEST_F(TabSetTest, AClosedTabItsWebViewAndItsHeaderAreReleased)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    platform::foundation::weak_ref<ui::PivotItem> tab = Tab(1);
    platform::foundation::weak_ref<ui::WebView> view = WebViewOf(1);
    FinalizedWatch engineView({EngineViewOf(WebViewOf(1))});
    // The header and every widget in it: the title and the close button.
    auto header = Tab(1).Header().as<ui::StackPanel>();
    FinalizedWatch headerWidgets(
        {WidgetOf(header), WidgetOf(header.Children().GetAt(0)), WidgetOf(header.Children().GetAt(1))});
    header = nullptr;

    Click(CloseButtonOf(Tab(1)));
    PumpPending();

    EXPECT_FALSE(tab.get());
    EXPECT_FALSE(view.get());
    EXPECT_EQ(engineView.Alive(), 0u);
    EXPECT_EQ(headerWidgets.Alive(), 0u);
}

TEST_F(TabSetTest, CloseTabOfAnItemNoLongerThereRemovesNothing)
{
    ui::PivotItem stranger;
    Page().CloseTab(stranger);
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
}

TEST_F(TabSetTest, CurrentWebViewIsTheSelectedTabsOrNull)
{
    Page().AddNewTab(QuorviBrowser::MainPage::HomePage());
    Page().TabsPivot.SelectedIndex(0);
    EXPECT_EQ(Page().GetCurrentWebView(), WebViewOf(0));

    // A tab without a web view, then no tab at all.
    ui::PivotItem empty;
    Page().TabsPivot.Items().Append(empty);
    Page().TabsPivot.SelectedIndex(2);
    EXPECT_FALSE(Page().GetCurrentWebView());
    while (Page().TabsPivot.Items().Size() > 0)
        Page().TabsPivot.Items().RemoveAt(0);
    EXPECT_FALSE(Page().GetCurrentWebView());
}

TEST_F(TabSetTest, ShortTitlesShowWholeAndLongOnesAreCutAtTheLimit)
{
    auto title = Tab(0).Header().as<ui::StackPanel>().Children().GetAt(0).as<ui::TextBlock>();
    GtkWidget* label = WidgetOf(title);
    auto widths = [&] {
        int minimum = 0, natural = 0;
        gtk_widget_measure(label, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
        return std::pair{minimum, natural};
    };

    title.Text("Привет");
    PangoLayout* layout = gtk_widget_create_pango_layout(label, "Привет");
    int textWidth = 0;
    pango_layout_get_pixel_size(layout, &textWidth, nullptr);
    g_object_unref(layout);
    EXPECT_GE(widths().first, textWidth);

    // Measured with the title's right margin of 10.
    title.Text(std::string(200, 'W'));
    EXPECT_LE(widths().first, 110);
    EXPECT_LE(widths().second, 110);
    EXPECT_EQ(gtk_label_get_ellipsize(GTK_LABEL(label)), PANGO_ELLIPSIZE_END);
}

// The resident memory of this process, the browser's UI process.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator holds for the process's live allocations, in KiB. What
// a closed tab leaves behind shows here at once; the resident memory follows
// only once the room freed by the tabs closed before is used up.
double HeapInUseKiB()
{
    struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1024.0;
}

// The growth per cycle of samples read once a cycle: the median of the
// slopes between every two of them, which a few samples read while something
// passing was still allocated do not move.
double GrowthPerCycle(std::vector<double> const& samples)
{
    std::vector<double> slopes;
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t j = i + 1; j < samples.size(); ++j)
            slopes.push_back((samples[j] - samples[i]) / double(j - i));
    auto median = slopes.begin() + std::ptrdiff_t(slopes.size() / 2);
    std::nth_element(slopes.begin(), median, slopes.end());
    return *median;
}

// Each tab brings a web view, its engine state, a header and a loaded page;
// none of it may stay behind when the tab goes. After a warm-up, the heap
// and the resident memory are read after every cycle and the heap's growth
// per cycle is bounded: the header of each closed tab left behind alone grew
// it by some 23 KiB a cycle. Freed memory sits in the address sanitizer's
// quarantine, so that build only runs a few cycles, for its leak check to see
// a tab's whole life.
TEST_F(TabSetTest, OpeningAndClosingTabsKeepsMemoryFlat)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    auto cycle = [&] {
        Click(Page().BtnNewTab);
        if (!WaitForTitle(1, "Домашняя"))
            return false;
        Click(CloseButtonOf(Tab(1)));
        return PumpUntil([&] { return Page().TabsPivot.Items().Size() == 1; });
    };
    // Caches, fonts and the first web content processes settle first.
    int const warmUpCycles = addressSanitizer ? 3 : 20;
    int const measuredCycles = addressSanitizer ? 0 : 40;
    for (int i = 0; i < warmUpCycles; ++i)
        ASSERT_TRUE(cycle()) << "warm-up cycle " << i;
    std::vector<double> heap, resident;
    for (int i = 0; i <= measuredCycles; ++i) {
        if (i > 0) {
            ASSERT_TRUE(cycle()) << "cycle " << i;
        }
        PumpPending();
        heap.push_back(HeapInUseKiB());
        resident.push_back(ResidentMiB());
    }
    EXPECT_EQ(TitleOf(0), "Домашняя");
    if (addressSanitizer)
        return;
    double heapGrowth = GrowthPerCycle(heap);
    double residentGrowth = GrowthPerCycle(resident) * 1024.0;
    std::cout << "over " << measuredCycles << " tab cycles: the heap grew by " << heapGrowth
              << " KiB a cycle, the resident memory by " << residentGrowth << " KiB a cycle (" << resident.front()
              << " MiB before, " << resident.back() << " MiB after, "
              << *std::max_element(resident.begin(), resident.end()) << " MiB at most)" << std::endl;
    EXPECT_LT(heapGrowth, 12.0) << "the heap grew by " << heapGrowth << " KiB a cycle";
    // A web view left behind would show in the heap first. The resident
    // memory still grows by steps of a few MiB as the allocator takes room,
    // too few over these cycles for a growth per cycle: it is bounded in all.
    EXPECT_LT(resident.back() - resident.front(), 80.0)
        << "the UI process grew by " << resident.back() - resident.front() << " MiB";
}

// The tab strip's own spinner, before the header the page gave the tab.
GtkWidget* SpinnerOf(ui::PivotItem const& tab)
{
    GtkWidget* header = static_cast<ui::PivotItemImpl&>(*tab.Impl()).tabLabel.get();
    for (GtkWidget* child = gtk_widget_get_first_child(header); child; child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_SPINNER(child))
            return child;
    return nullptr;
}

TEST_F(TabSetTest, ALoadingTabShowsASpinnerInItsHeaderUntilThePageHasLoaded)
{
    bool release = false;
    LoopbackServer::Response slow;
    slow.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    slow.body = HtmlPage("Медленная", std::string(4096, ' ') + "<p>slow</p>");
    slow.chunkSize = 1024;
    slow.lastPieceWaitsFor = [&release] { return release; };
    Site().Serve("/slow", slow);
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    GtkWidget* spinner = SpinnerOf(Tab(0));
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(gtk_widget_get_visible(spinner));
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(spinner)), GTK_ACCESSIBLE_ROLE_PROGRESS_BAR);

    WebViewOf(0).Navigate(platform::foundation::Uri(Site().Url("/slow")));

    ASSERT_TRUE(
        PumpUntil([&] { return gtk_widget_get_mapped(spinner) && gtk_spinner_get_spinning(GTK_SPINNER(spinner)); }));
    // The title the page had stays beside it while the next one loads.
    EXPECT_EQ(TitleOf(0), "Домашняя");
    release = true;
    EXPECT_TRUE(WaitForTitle(0, "Медленная"));
    EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_visible(spinner); }));
    EXPECT_FALSE(gtk_spinner_get_spinning(GTK_SPINNER(spinner)));
}

} // namespace
} // namespace quorvi::test
