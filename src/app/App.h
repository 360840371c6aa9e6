#pragma once

#include "app/XamlMetaDataProvider.h"
#include "platform/ui/Application.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Markup.h"

#include <memory>

namespace QuorviBrowser {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

class App : public ui::ApplicationBase, public ui::IXamlMetadataProvider {
public:
    App();

    void InitializeComponent();
    void OnLaunched(ui::LaunchActivatedEventArgs const& e) override;
    void OnSuspending(foundation::Object const& sender, ui::SuspendingEventArgs const& e);
    [[noreturn]] void OnNavigationFailed(foundation::Object const& sender, ui::NavigationFailedEventArgs const& e);

    std::shared_ptr<ui::IXamlType> GetXamlType(ui::TypeName const& type) override;
    std::shared_ptr<ui::IXamlType> GetXamlType(std::string_view fullName) override;
    std::vector<ui::XmlnsDefinition> GetXmlnsDefinitions() override;

    bool _contentLoaded = false;

private:
    // The object model's names for these two, a double underscore and an
    // underscore before a capital, are reserved in C++.
    XamlMetaDataProvider& AppProvider();

    std::unique_ptr<XamlMetaDataProvider> _appProvider;
};

} // namespace QuorviBrowser
