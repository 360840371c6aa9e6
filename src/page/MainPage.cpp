/*
 * Builds the page and wires its controls to their handlers. The constructor loads the markup,
 * gives the tab set the address box, opens a first tab on the home page and puts the focus in the
 * box. Connect stores one control per id in its member and attaches the control's handler, if it
 * has one.
 */
#include "page/MainPage.h"

#include "app/SearchHostSetting.h"
#include "platform/ui/Application.h"

namespace QuorviBrowser {

std::string const& MainPage::HomePage()
{
    // Put together on the first call and kept, so the returned reference stays valid and later
    // calls do not ask SearchHost again.
    static std::string const homePage = "https://" + SearchHost();
    return homePage;
}

MainPage::MainPage()
{
    // Has to come first: TabsPivot and UrlTextBox are null until Connect has filled them in.
    InitializeComponent();
    // The box names the page in sight: the selected tab's, and what the
    // person typed for a tab stays with that tab.
    TabsPivot.ShowAddressesIn(UrlTextBox);
    AddNewTab(HomePage());
    // Where a person starts: typing an address.
    UrlTextBox.Focus(ui::FocusState::Programmatic);
}

void MainPage::InitializeComponent()
{
    if (_contentLoaded)
        return;
    // Set before loading, so a call made while the markup loads returns at once instead of loading
    // it again.
    _contentLoaded = true;
    foundation::Uri resourceLocator("ms-appx:///MainPage.xaml");
    ui::Application::LoadComponent(*this, resourceLocator, ui::ComponentResourceLocation::Application);
}

void MainPage::Connect(int32_t connectionId, foundation::Object const& target)
{
    // Id 4, for example, fills UrlTextBox and ties its KeyDown to UrlTextBox_KeyDown; an id
    // outside 1 to 9 attaches nothing.
    switch (connectionId) {
    case 1:
        TabsPivot = target.as<ui::Pivot>();
        break;
    case 2:
        DownloadPanel = target.as<ui::Grid>();
        break;
    case 3:
        BtnBack = target.as<ui::Button>();
        BtnBack.Click({this, &MainPage::BtnBack_Click});
        break;
    case 4:
        UrlTextBox = target.as<ui::TextBox>();
        UrlTextBox.KeyDown({this, &MainPage::UrlTextBox_KeyDown});
        break;
    case 5:
        BtnGo = target.as<ui::Button>();
        BtnGo.Click({this, &MainPage::BtnGo_Click});
        break;
    case 6:
        BtnNewTab = target.as<ui::Button>();
        BtnNewTab.Click({this, &MainPage::BtnNewTab_Click});
        break;
    case 7:
        BtnSettings = target.as<ui::Button>();
        BtnSettings.Click({this, &MainPage::BtnSettings_Click});
        break;
    case 8:
        DownloadFileName = target.as<ui::TextBlock>();
        break;
    case 9:
        DownloadProgressBar = target.as<ui::ProgressBar>();
        break;
    default:
        break;
    }
    _contentLoaded = true;
}

ui::IComponentConnector* MainPage::GetBindingConnector(int32_t, foundation::Object const&)
{
    return nullptr;
}

} // namespace QuorviBrowser
