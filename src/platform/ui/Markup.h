#pragma once

#include "platform/foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

enum class TypeKind : int32_t { Primitive = 0, Metadata = 1, Custom = 2 };

// A type as the markup system names it; equal names and kinds are the same type.
struct TypeName {
    std::string Name;
    TypeKind Kind = TypeKind::Custom;
    friend bool operator==(TypeName const&, TypeName const&) = default;
};

class IXamlMember;

// What the markup system knows of one type.
class IXamlType {
public:
    virtual ~IXamlType() = default;
    virtual std::string FullName() const = 0;
    virtual TypeName UnderlyingType() const = 0;
    virtual std::shared_ptr<IXamlType> BaseType() const = 0;
    virtual bool IsConstructible() const = 0;
    // Creates an instance; only for constructible types.
    virtual foundation::Object ActivateInstance() const = 0;
    virtual IXamlMember* GetMember(std::string_view name) const = 0;
};

struct XmlnsDefinition {
    std::string XmlNamespace;
    std::string Namespace;
};

// Answered by the application: how the markup system finds its types.
class IXamlMetadataProvider {
public:
    virtual ~IXamlMetadataProvider() = default;
    virtual std::shared_ptr<IXamlType> GetXamlType(TypeName const& type) = 0;
    virtual std::shared_ptr<IXamlType> GetXamlType(std::string_view fullName) = 0;
    virtual std::vector<XmlnsDefinition> GetXmlnsDefinitions() = 0;
};

// Implemented by components whose markup names elements: the loader hands
// each element that carries a connection id to Connect.
class IComponentConnector {
public:
    virtual ~IComponentConnector() = default;
    virtual void Connect(int32_t connectionId, foundation::Object const& target) = 0;
};

class IComponentConnector2 {
public:
    virtual ~IComponentConnector2() = default;
    virtual IComponentConnector* GetBindingConnector(int32_t connectionId, foundation::Object const& target) = 0;
};

} // namespace platform::ui
