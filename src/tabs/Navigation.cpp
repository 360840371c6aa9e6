/*
 * Turns what the user does with the address box and the toolbar buttons into loads in the selected
 * tab, and brings finished loads back to the screen. Typed text is trimmed, made into an address
 * and handed to the web view that GetCurrentWebView finds. When a load ends,
 * WebView_NavigationCompleted looks up the tab that owns the sender and refreshes its title, and
 * the address box too if that tab is selected.
 */
#include "page/MainPage.h"

#include "app/SearchHostSetting.h"
#include "platform/ui/StackPanel.h"
#include "tabs/AddressResolution.h"

namespace QuorviBrowser {

void MainPage::NavigateToSite()
{
    std::string text = TrimWhiteSpace(UrlTextBox.Text());
    ui::WebView webView = GetCurrentWebView();
    if (text.empty() || !webView)
        return;
    std::string address = AddressFromTypedText(text, SearchHost());
    try {
        webView.Navigate(foundation::Uri(address));
    } catch (...) {
        // Text that makes no address loads nothing, silently.
    }
}

void MainPage::BtnGo_Click(foundation::Object const&, ui::RoutedEventArgs const&)
{
    NavigateToSite();
}

void MainPage::UrlTextBox_KeyDown(foundation::Object const&, ui::KeyRoutedEventArgs const& e)
{
    if (e.Key() != ui::VirtualKey::Enter)
        return;
    NavigateToSite();
    // Moving the focus off the box also makes `typing` false in WebView_NavigationCompleted, so
    // the final address can replace the typed text.
    TabsPivot.Focus(ui::FocusState::Programmatic);
}

void MainPage::BtnBack_Click(foundation::Object const&, ui::RoutedEventArgs const&)
{
    ui::WebView webView = GetCurrentWebView();
    if (!webView)
        return;
    if (webView.CanGoBack())
        webView.GoBack();
}

void MainPage::BtnNewTab_Click(foundation::Object const&, ui::RoutedEventArgs const&)
{
    AddNewTab(HomePage());
    // A new tab is for typing where to go.
    UrlTextBox.Focus(ui::FocusState::Programmatic);
}

void MainPage::WebView_NavigationCompleted(ui::WebView const& sender,
                                           ui::WebViewNavigationCompletedEventArgs const& args)
{
    for (foundation::Object const& item : TabsPivot.Items()) {
        auto tab = item.as<ui::PivotItem>();
        // The tab is recognised by its content being the sender. A web view whose tab has already
        // been closed matches nothing, and its late event changes nothing.
        if (!(tab.Content() == sender))
            continue;
        // What the user is still typing is kept: a load that ends meanwhile
        // must not destroy it.
        bool typing = UrlTextBox.FocusState() != ui::FocusState::Unfocused && UrlTextBox.TextChangedByUser();
        // A load that ends in a background tab must not overwrite the address of the tab in view.
        if (TabsPivot.SelectedItem() == tab && args.Uri() && !typing)
            UrlTextBox.Text(args.Uri().ToString());
        // The title is the header's first child because AddNewTabWith appends it before the close
        // button. A header of another shape is skipped.
        if (auto header = tab.Header().try_as<ui::StackPanel>(); header && header.Children().Size() > 0)
            if (auto title = header.Children().GetAt(0).try_as<ui::TextBlock>())
                title.Text(sender.DocumentTitle());
        return;
    }
}

} // namespace QuorviBrowser
