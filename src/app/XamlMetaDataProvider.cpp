/*
 * Answers type lookups from a fixed table of three types. A lookup tries its map first, then
 * Create builds the type with its base and Remember stores it in both maps, so repeated lookups
 * return the same object. Unknown names give null and are not stored.
 */
#include "app/XamlMetaDataProvider.h"

#include "page/MainPage.h"

#include <array>

namespace QuorviBrowser {
namespace {

using Activator = foundation::Object (*)();

// The views do not own their text, so entries must be built from strings that last as long as the
// table.
struct KnownType {
    std::string_view fullName;
    std::string_view baseName; // empty for none
    ui::TypeKind kind;
    Activator activator; // null for types that are not created from markup
};

constexpr char const* pageType = "Windows.UI.Xaml.Controls.Page";
constexpr char const* userControlType = "Windows.UI.Xaml.Controls.UserControl";

constexpr std::array knownTypes{
    KnownType{MainPage::TypeFullName, pageType, ui::TypeKind::Custom,
              [] { return foundation::Object(foundation::make<MainPage>()); }},
    KnownType{pageType, "", ui::TypeKind::Metadata, nullptr},
    KnownType{userControlType, "", ui::TypeKind::Metadata, nullptr},
};

class XamlType final : public ui::IXamlType {
public:
    // Keeps a reference to the table entry, not a copy; this holds because knownTypes lasts for
    // the whole program.
    XamlType(KnownType const& known, std::shared_ptr<ui::IXamlType> base) : _known(known), _base(std::move(base)) {}

    std::string FullName() const override { return std::string(_known.fullName); }
    ui::TypeName UnderlyingType() const override { return {std::string(_known.fullName), _known.kind}; }
    std::shared_ptr<ui::IXamlType> BaseType() const override { return _base; }
    bool IsConstructible() const override { return _known.activator != nullptr; }
    foundation::Object ActivateInstance() const override
    {
        if (!_known.activator)
            throw foundation::PlatformError(foundation::ErrorCode::NotImplemented,
                                            "The type " + FullName() + " cannot be created.");
        return _known.activator();
    }
    ui::IXamlMember* GetMember(std::string_view) const override { return nullptr; }

private:
    KnownType const& _known;
    std::shared_ptr<ui::IXamlType> _base;
};

} // namespace

std::shared_ptr<ui::IXamlType> XamlMetaDataProvider::GetXamlType(ui::TypeName const& type)
{
    // The name alone is the key, so the kind is compared afterwards: the page's name asked for
    // with kind Metadata gives null, even when the type is already stored.
    if (auto found = _byTypeName.find(type.Name); found != _byTypeName.end())
        return found->second->UnderlyingType() == type ? found->second : nullptr;
    auto created = Create(type.Name);
    if (!created || !(created->UnderlyingType() == type))
        return nullptr;
    return Remember(created);
}

std::shared_ptr<ui::IXamlType> XamlMetaDataProvider::GetXamlType(std::string_view fullName)
{
    if (auto found = _byName.find(fullName); found != _byName.end())
        return found->second;
    auto created = Create(fullName);
    return created ? Remember(created) : nullptr;
}

std::shared_ptr<ui::IXamlType> XamlMetaDataProvider::Create(std::string_view fullName)
{
    if (fullName.empty())
        return nullptr;
    for (auto const& known : knownTypes) {
        if (known.fullName != fullName)
            continue;
        // The base comes through the by-name lookup, so it is remembered and shared as well. The
        // recursion ends at an entry with an empty baseName; a cycle of base names in the table
        // would never end.
        auto base = known.baseName.empty() ? nullptr : GetXamlType(known.baseName);
        return std::make_shared<XamlType>(known, base);
    }
    return nullptr;
}

std::shared_ptr<ui::IXamlType> XamlMetaDataProvider::Remember(std::shared_ptr<ui::IXamlType> type)
{
    std::string name = type->FullName();
    auto& byName = _byName[name];
    // The first object stored for a name stays, and callers get that one rather than the one they
    // passed in.
    if (!byName)
        byName = type;
    auto& byType = _byTypeName[name];
    if (!byType)
        byType = byName;
    return byName;
}

} // namespace QuorviBrowser
