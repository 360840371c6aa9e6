/*
 * Gathers the accelerators of one element into a single row of the command table, present from the
 * first Add until destruction.
 */
#include "platform/ui/ElementKeys.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/ui/BrowserCommands.h"
#include "platform/ui/CommandTable.h"

#include <gtk/gtk.h>

namespace platform::ui::detail {

std::string ElementKeys::ActionName(std::string const& elementName)
{
    static unsigned unnamed = 0;
    if (elementName.empty())
        return "element-" + std::to_string(++unnamed);
    // Works byte by byte: "Back_Button" gives "Back-Button", and a two-byte UTF-8 letter gives two
    // dashes.
    std::string name = elementName;
    for (char& c : name)
        if (!g_ascii_isalnum(c))
            c = '-';
    return name;
}

ElementKeys::ElementKeys(std::weak_ptr<foundation::ObjectImpl> element, std::string const& name)
    : _element(std::move(element)), _name(ActionName(name))
{
}

ElementKeys::~ElementKeys()
{
    RemoveMarkupCommands(this);
}

void ElementKeys::Add(unsigned keyval, unsigned modifiers)
{
    foundation::GCharPtr key(gtk_accelerator_name(keyval, GdkModifierType(modifiers)));
    _keys.emplace_back(key.get());
    // The whole row is sent again for each key and replaces the earlier one of that name, so after
    // a second Add it carries both keys.
    SetMarkupCommand(this, MarkupCommand(_element, _name, _keys));
}

} // namespace platform::ui::detail
