/*
 * Works directly on the panel's own child list, so it keeps no state apart from the panel's; a
 * null element or a bad index throws.
 */
#include "platform/ui/UIElementCollection.h"

#include "platform/ui/PanelImpl.h"

namespace platform::ui {

void UIElementCollection::Append(FrameworkElement const& element) const
{
    if (!element)
        throw foundation::InvalidArgumentError("A null element cannot be added to a panel.");
    _panel->AppendChild(element);
}

uint32_t UIElementCollection::Size() const
{
    return uint32_t(_panel->children.size());
}

FrameworkElement UIElementCollection::GetAt(uint32_t index) const
{
    // With 3 children the last valid index is 2; an empty panel has none.
    if (index >= _panel->children.size())
        throw foundation::OutOfRangeError(index, _panel->children.size());
    return _panel->children[index];
}

} // namespace platform::ui
