#pragma once

#include "platform/ui/Markup.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace QuorviBrowser {

namespace ui = platform::ui;

// The markup type information of the application: its page and the two
// platform base types the page derives from. Answers are remembered by
// name and by type.
class XamlMetaDataProvider {
public:
    std::shared_ptr<ui::IXamlType> GetXamlType(ui::TypeName const& type);
    std::shared_ptr<ui::IXamlType> GetXamlType(std::string_view fullName);
    std::vector<ui::XmlnsDefinition> GetXmlnsDefinitions() { return {}; }

private:
    std::shared_ptr<ui::IXamlType> Create(std::string_view fullName);
    std::shared_ptr<ui::IXamlType> Remember(std::shared_ptr<ui::IXamlType> type);

    std::map<std::string, std::shared_ptr<ui::IXamlType>, std::less<>> _byName;
    std::map<std::string, std::shared_ptr<ui::IXamlType>, std::less<>> _byTypeName;
};

} // namespace QuorviBrowser
