/*
 * Loads the packaged main page into a recording page and checks the agreement between markup and
 * page code: which class of element arrives under which connection id. The test compares ids and
 * classes as a whole, then the number of Connect calls, and last the page's content and its tab
 * container.
 */
#include "platform/foundation/Uri.h"
#include "platform/ui/Application.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Page.h"
#include "platform/ui/Pivot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace platform;

// Loads the packaged page markup with the real loader and keeps what the
// loader hands over, as the browser's page does in its Connect.
struct RecordingPage final : ui::PageBase, ui::IComponentConnector {
    std::map<int32_t, std::string> classOf;
    std::map<int32_t, foundation::Object> elementOf;
    // Counts calls rather than distinct ids, because the maps overwrite a repeated id and cannot
    // show it.
    int connections = 0;

    void Connect(int32_t connectionId, foundation::Object const& target) override
    {
        ++connections;
        classOf[connectionId] = target.Impl()->RuntimeClassName();
        elementOf[connectionId] = target;
    }
};

TEST(PageMarkup, TheLoaderHandsThePageItsNineElementsEachOnceUnderItsConnectionId)
{
    auto page = std::make_shared<RecordingPage>();
    ui::Application::LoadComponent(*page, foundation::Uri("ms-appx:///MainPage.xaml"),
                                   ui::ComponentResourceLocation::Application);

    // Adding, removing or renumbering a connected element in the markup means changing this table,
    // and the count below when the total changes.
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
    // With nine ids in the map, nine calls mean one for each; a tenth means a repeat.
    EXPECT_EQ(page->connections, 9) << "an element was handed over twice";

    EXPECT_TRUE(page->Content().try_as<ui::Grid>()) << "the page's one element is its layout grid";
    auto tabs = page->elementOf[1].try_as<ui::Pivot>();
    // Ends the test before Items() can be called on an empty handle.
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs.Items().Size(), 0u) << "the tab container holds no items of its own";
}

} // namespace
