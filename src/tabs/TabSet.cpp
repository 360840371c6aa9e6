/*
 * Creates, closes and looks up the tabs, each of them a pivot item whose content is its web view.
 * AddNewTab and WebView_NewWindowRequested both go through AddNewTabWith, so their tabs get the
 * same handlers, header and close button. A click on that button travels through CloseTabContext
 * to CloseTab, which opens the home page once no tab is left.
 */
#include "page/MainPage.h"

#include "platform/ui/StackPanel.h"

namespace QuorviBrowser {
namespace {

// Bound to a tab's close button. It must not own the tab: the button lives
// inside the tab's header, so holding the tab would keep it alive forever.
struct CloseTabContext {
    // A plain pointer that keeps nothing alive: the page has to outlive the close buttons that
    // call it.
    MainPage* page = nullptr;
    foundation::weak_ref<ui::PivotItem> newItem;

    void OnClick(foundation::Object const&, ui::RoutedEventArgs const&) const
    {
        // get() gives a strong reference for the length of the call, or null once the tab is gone,
        // in which case the click does nothing.
        if (auto item = newItem.get())
            page->CloseTab(item);
    }
};

} // namespace

void MainPage::AddNewTab(std::string const& url)
{
    ui::WebView webView;
    webView.Source(foundation::Uri(url));
    AddNewTabWith(webView);
}

void MainPage::AddNewTabWith(ui::WebView const& webView)
{
    // Shared because the click handler below captures it by value: the context lives on with the
    // handler after this method returns.
    auto context = std::make_shared<CloseTabContext>();
    context->page = this;

    webView.NavigationCompleted({this, &MainPage::WebView_NavigationCompleted});
    webView.UnviewableContentIdentified({this, &MainPage::WebView_UnviewableContentIdentified});
    webView.NewWindowRequested({this, &MainPage::WebView_NewWindowRequested});

    ui::PivotItem newItem;
    // Can be filled in only now that the item exists, and must be before the button can be
    // clicked, as an empty reference would make the click do nothing.
    context->newItem = newItem;

    ui::StackPanel header;
    header.Orientation(ui::Orientation::Horizontal);

    ui::TextBlock title;
    title.Text("Загрузка...");
    title.VerticalAlignment(ui::VerticalAlignment::Center);
    title.Margin({0, 0, 10, 0});
    title.MaxWidth(100);
    title.TextTrimming(ui::TextTrimming::CharacterEllipsis);

    ui::Button closeButton;
    closeButton.Content("\uE711");
    closeButton.FontFamily(ui::FontFamily("Segoe MDL2 Assets"));
    closeButton.Background(ui::SolidColorBrush(ui::Colors::Transparent()));
    closeButton.BorderThickness(ui::ThicknessHelper(0));
    closeButton.Padding(ui::ThicknessHelper(5));
    closeButton.FontSize(12);
    closeButton.VerticalAlignment(ui::VerticalAlignment::Center);
    closeButton.Click(
        [context](foundation::Object const& sender, ui::RoutedEventArgs const& e) { context->OnClick(sender, e); });

    // The title has to stay at index 0, where WebView_NavigationCompleted looks for it to replace
    // the loading text.
    header.Children().Append(title);
    header.Children().Append(closeButton);

    newItem.Header(header);
    newItem.Content(webView);

    TabsPivot.Items().Append(newItem);
    // The new tab is the last one: with three tabs after the append, index 2 is selected.
    TabsPivot.SelectedIndex(int32_t(TabsPivot.Items().Size()) - 1);
}

void MainPage::CloseTab(ui::PivotItem const& item)
{
    uint32_t index = 0;
    // A tab that is no longer in the list is not found, and nothing is removed.
    if (TabsPivot.Items().IndexOf(item, index))
        TabsPivot.Items().RemoveAt(index);
    if (TabsPivot.Items().Size() == 0)
        AddNewTab(HomePage());
}

// The engine loads the page in the new web view; it becomes a tab like any
// other, selected.
void MainPage::WebView_NewWindowRequested(ui::WebView const&, ui::WebViewNewWindowRequestedEventArgs const& args)
{
    AddNewTabWith(args.NewWindow());
    args.Handled(true);
}

ui::WebView MainPage::GetCurrentWebView()
{
    // Gives null when the selected item is no PivotItem or its content is no web view, so callers
    // check the result before using it.
    if (auto item = TabsPivot.SelectedItem().try_as<ui::PivotItem>())
        return item.Content().try_as<ui::WebView>();
    return nullptr;
}

} // namespace QuorviBrowser
