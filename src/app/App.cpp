/*
 * Builds the application object and its first page. The constructor hooks suspension, a launch
 * puts one root frame into the current window and navigates it to MainPage, and both type lookups
 * go to a single provider that is created on first use and then kept by the App.
 */
#include "app/App.h"

#include "page/MainPage.h"
#include "platform/ui/Window.h"

#include <stdexcept>

namespace QuorviBrowser {

App::App()
{
    InitializeComponent();
    Suspending({this, &App::OnSuspending});
}

void App::InitializeComponent()
{
    if (!_contentLoaded)
        _contentLoaded = true;
}

void App::OnLaunched(ui::LaunchActivatedEventArgs const& e)
{
    ui::Frame rootFrame = ui::Window::Current().Content().try_as<ui::Frame>();
    // A later launch finds the frame already in the window and reuses it, so the page it shows is
    // kept.
    if (!rootFrame) {
        rootFrame = ui::Frame();
        rootFrame.NavigationFailed({this, &App::OnNavigationFailed});
        ui::Window::Current().Content(rootFrame);
    }
    // A prelaunch ends here with an empty frame; the next normal launch creates the page and
    // activates the window.
    if (e.PrelaunchActivated())
        return;
    if (!rootFrame.Content())
        rootFrame.Navigate(ui::TypeName{MainPage::TypeFullName, ui::TypeKind::Custom}, e.Arguments());
    ui::Window::Current().Activate();
}

void App::OnSuspending(foundation::Object const&, ui::SuspendingEventArgs const& e)
{
    auto deferral = e.SuspendingOperation().GetDeferral();
    // No state is saved, so the deferral is completed at once.
    deferral.Complete();
}

void App::OnNavigationFailed(foundation::Object const&, ui::NavigationFailedEventArgs const& e)
{
    throw std::runtime_error("Failed to load Page " + e.SourcePageType().Name);
}

XamlMetaDataProvider& App::AppProvider()
{
    if (!_appProvider)
        _appProvider = std::make_unique<XamlMetaDataProvider>();
    return *_appProvider;
}

std::shared_ptr<ui::IXamlType> App::GetXamlType(ui::TypeName const& type)
{
    return AppProvider().GetXamlType(type);
}

std::shared_ptr<ui::IXamlType> App::GetXamlType(std::string_view fullName)
{
    return AppProvider().GetXamlType(fullName);
}

std::vector<ui::XmlnsDefinition> App::GetXmlnsDefinitions()
{
    AppProvider();
    return {};
}

} // namespace QuorviBrowser
