#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::foundation {
class ObjectImpl;
}

namespace platform::ui::detail {

// The keys the markup declares on an element (its KeyboardAccelerators):
// one row of the browser's key map (see BrowserCommands.cpp), named after
// the element, for as long as the element lives.
class ElementKeys {
public:
    // `name`: the element's name as it was when its first key came (its
    // x:Name in the markup).
    ElementKeys(std::weak_ptr<foundation::ObjectImpl> element, std::string const& name);
    ~ElementKeys();
    ElementKeys(ElementKeys const&) = delete;
    ElementKeys& operator=(ElementKeys const&) = delete;

    void Add(unsigned keyval, unsigned modifiers);

    // An action's name from an element's: letters, digits and '-'.
    static std::string ActionName(std::string const& elementName);

private:
    std::weak_ptr<foundation::ObjectImpl> _element;
    std::string _name;
    std::vector<std::string> _keys;
};

} // namespace platform::ui::detail
