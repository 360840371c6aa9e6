/*
 * Loads page markup into a page that records what it is handed, then checks the tree, the
 * connections and the error texts. The loader is given the same object twice, as the page to fill
 * and as the connector to call with each identified element. Small markup strings cover the
 * attributes and their limits, and the last test loads the application's real main page, whose
 * connection ids and classes must agree with the table there.
 */
#include "platform/foundation/Errors.h"
#include "platform/foundation/Uri.h"
#include "platform/markup/MarkupLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Pivot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace platform;

// Keeps what the loader hands over, as a page does in its Connect.
struct RecordingPage final : ui::PageBase, ui::IComponentConnector {
    // A second call for the same id overwrites the class and the element, so only the count in
    // `connected` can show that an element was handed over twice.
    void Connect(int32_t connectionId, foundation::Object const& target) override
    {
        ++connected[connectionId];
        classOf[connectionId] = target.Impl()->RuntimeClassName();
        elementOf[connectionId] = target;
    }
    std::map<int32_t, int> connected;
    std::map<int32_t, std::string> classOf;
    std::map<int32_t, foundation::Object> elementOf;
};

std::string PageMarkup(std::string const& body)
{
    return "<Page x:Class=\"T.P\" xmlns=\"ns\" xmlns:x=\"nsx\">\n" + body + "\n</Page>";
}

TEST(MarkupLoader, BuildsTheTreeAndConnectsEachElementOnce)
{
    auto page = foundation::make<RecordingPage>();
    ui::LoadMarkup(*page, page.get(), PageMarkup(R"(<Grid Padding="4,8">
  <Grid.RowDefinitions><RowDefinition Height="Auto"/><RowDefinition Height="*"/></Grid.RowDefinitions>
  <Button x:Name="A" x:ConnectionId="3" Grid.Row="1" FontSize="12.5" Margin="0, 0, 10, 0" Click="A_Click"/>
  <TextBlock x:Name="B" x:ConnectionId="7" MaxWidth="32767" TextTrimming="CharacterEllipsis"/>
</Grid>)"));
    EXPECT_TRUE(page->Content());
    // The Grid has no connection id and so must be absent here: only 3 and 7 are handed over, once
    // each.
    EXPECT_EQ(page->connected, (std::map<int32_t, int>{{3, 1}, {7, 1}}));
}

// Each error names the line at fault and, for a value, the attribute and element.
TEST(MarkupLoader, ErrorsNameTheLineAndTheAttribute)
{
    struct {
        char const* body; // its first line is line 2 of the markup
        char const* named;
    } const rows[] = {
        {"<Button x:ConnectionId=\"one\"/>", "line 2): the value of x:ConnectionId on Button is 'one'"},
        {"<Button x:ConnectionId=\"-1\"/>", "line 2): the value of x:ConnectionId on Button"},
        {"<Grid>\n<Grid.RowDefinitions>\n<RowDefinition Height=\"2*\"/>",
         "line 4): the value of Height on RowDefinition is '2*'"},
        {"<Grid>\n<Grid.ColumnDefinitions>\n<ColumnDefinition Width=\"\"/>",
         "line 4): the value of Width on ColumnDefinition"},
        {"<Grid>\n<Grid.ColumnDefinitions>\n<ColumnDefinition Height=\"*\"/>",
         "line 4): the attribute Height is not supported on ColumnDefinition"},
        {"<Button\n FontSize=\"nan\"/>", "line 3): the value of FontSize on Button is 'nan'"},
        {"<Grid Width=\"1e308\"/>", "line 2): the value of Width on Grid is '1e308'"},
        {"<Grid Margin=\"1,inf\"/>", "line 2): the value of Margin on Grid"},
        {"<StackPanel Spacing=\"-3\"/>", "line 2): the value of Spacing on StackPanel"},
        {"<Grid RowSpacing=\"70000\"/>", "line 2): the value of RowSpacing on Grid"},
        {"<TextBlock Grid.Row=\"-1\"/>", "line 2): the value of Grid.Row on TextBlock"},
        {"<TextBlock Grid.ColumnSpan=\"0\"/>", "line 2): the value of Grid.ColumnSpan on TextBlock"},
        {"<TextBlock Grid.Column=\"2147483648\"/>", "line 2): the value of Grid.Column on TextBlock"},
        {"<ProgressBar IsIndeterminate=\"yes\"/>", "line 2): the value of IsIndeterminate on ProgressBar"},
        {"<TextBlock Colour=\"red\"/>", "line 2): the attribute Colour is not supported on TextBlock"},
        {"<Grid>\n<Button MaxWidth=\"100\"/>", "line 3): the attribute MaxWidth is not supported on Button"},
        {"<Grid Content=\"x\"/>", "line 2): the attribute Content is not supported on Grid"},
    };
    for (auto const& row : rows) {
        auto page = foundation::make<RecordingPage>();
        try {
            ui::LoadMarkup(*page, page.get(), PageMarkup(row.body));
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "loaded: " << row.body;
        } catch (foundation::PlatformError const& e) {
            // The expected text starts in the middle of the message, at the line number, so it is
            // searched for and not compared whole.
            EXPECT_NE(std::string(e.what()).find(row.named), std::string::npos) << e.what();
        }
    }
}

TEST(PageMarkup, TheLoaderHandsThePageItsNineElementsEachOnceUnderItsConnectionId)
{
    auto page = foundation::make<RecordingPage>();
    ui::Application::LoadComponent(*page, foundation::Uri("ms-appx:///MainPage.xaml"),
                                   ui::ComponentResourceLocation::Application);

    // The maps are compared whole, so a missing id, an extra one or a changed class each fail.
    // When an element of the main page gets another id or class, this table has to change with it.
    std::map<int32_t, std::string> const expected{
        {1, "Windows.UI.Xaml.Controls.Pivot"},       // TabsPivot
        {2, "Windows.UI.Xaml.Controls.Grid"},        // DownloadPanel
        {3, "Windows.UI.Xaml.Controls.Button"},      // BtnBack
        {4, "Windows.UI.Xaml.Controls.TextBox"},     // UrlTextBox
        {5, "Windows.UI.Xaml.Controls.Button"},      // BtnGo
        {6, "Windows.UI.Xaml.Controls.Button"},      // BtnNewTab
        {7, "Windows.UI.Xaml.Controls.Button"},      // BtnSettings
        {8, "Windows.UI.Xaml.Controls.TextBlock"},   // DownloadFileName
        {9, "Windows.UI.Xaml.Controls.ProgressBar"}, // DownloadProgressBar
    };
    EXPECT_EQ(page->classOf, expected);
    for (auto const& [id, count] : page->connected)
        EXPECT_EQ(count, 1) << "element " << id << " was handed over more than once";

    EXPECT_TRUE(page->Content().try_as<ui::Grid>()) << "the page's one element is its layout grid";
    auto tabs = page->elementOf[1].try_as<ui::Pivot>();
    // Stops the test here when the element is no Pivot, as the next line calls into it.
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs.Items().Size(), 0u) << "the tab container holds no items of its own";
}

} // namespace
