#pragma once

#include "platform/foundation/Async.h"
#include "platform/foundation/Uri.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Page.h"
#include "platform/ui/Pivot.h"
#include "platform/ui/PivotItem.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WebView.h"

#include <string>

namespace QuorviBrowser {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

// The browser's one page: the address box and its buttons, the tabs, and the
// download panel. Its members live in the folder of the subsystem they
// belong to: tabs/ (tab set, addresses, navigation), downloads/, page/.
class MainPage : public ui::PageBase, public ui::IComponentConnector, public ui::IComponentConnector2 {
public:
    static constexpr char const* TypeFullName = "QuorviBrowser.MainPage";
    // "https://" and the search host, no path.
    static std::string const& HomePage();

    MainPage();

    void InitializeComponent();
    void Connect(int32_t connectionId, foundation::Object const& target) override;
    ui::IComponentConnector* GetBindingConnector(int32_t connectionId, foundation::Object const& target) override;

    // Tab set.
    void AddNewTab(std::string const& url);
    // The steps of AddNewTab after the web view is made: a window a page
    // opens gets its tab this way.
    void AddNewTabWith(ui::WebView const& webView);
    void CloseTab(ui::PivotItem const& item);
    ui::WebView GetCurrentWebView();
    void WebView_NewWindowRequested(ui::WebView const& sender, ui::WebViewNewWindowRequestedEventArgs const& args);

    // Navigation.
    void NavigateToSite();
    void BtnGo_Click(foundation::Object const& sender, ui::RoutedEventArgs const& e);
    void UrlTextBox_KeyDown(foundation::Object const& sender, ui::KeyRoutedEventArgs const& e);
    void BtnBack_Click(foundation::Object const& sender, ui::RoutedEventArgs const& e);
    void BtnNewTab_Click(foundation::Object const& sender, ui::RoutedEventArgs const& e);
    void WebView_NavigationCompleted(ui::WebView const& sender, ui::WebViewNavigationCompletedEventArgs const& args);

    // About message.
    void BtnSettings_Click(foundation::Object const& sender, ui::RoutedEventArgs const& e);

    // Downloads.
    foundation::fire_and_forget WebView_UnviewableContentIdentified(
        ui::WebView const& sender, ui::WebViewUnviewableContentIdentifiedEventArgs const& args);
    // `pageGivenName` names what a page made itself (blob:, data:), whose
    // address names nothing.
    foundation::IAsyncAction StartDownload(foundation::Uri url, std::string pageGivenName = {});

    ui::Pivot TabsPivot{nullptr};
    ui::Grid DownloadPanel{nullptr};
    ui::Button BtnBack{nullptr};
    ui::TextBox UrlTextBox{nullptr};
    ui::Button BtnGo{nullptr};
    ui::Button BtnNewTab{nullptr};
    ui::Button BtnSettings{nullptr};
    ui::TextBlock DownloadFileName{nullptr};
    ui::ProgressBar DownloadProgressBar{nullptr};
    bool _contentLoaded = false;
};

} // namespace QuorviBrowser
