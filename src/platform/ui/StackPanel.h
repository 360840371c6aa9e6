/*
 * Declares the stack panel's handle, keeping GTK out of the header by only forward-declaring the
 * impl. Setters are const because they change the shared impl, not the handle.
 */
#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/UIElementCollection.h"

namespace platform::ui {

struct StackPanelImpl;

class StackPanel : public foundation::Handle<StackPanelImpl, FrameworkElement> {
public:
    using Handle::Handle;
    StackPanel();

    void Orientation(ui::Orientation orientation) const;
    void Spacing(double spacing) const;
    UIElementCollection Children() const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::StackPanelImpl, platform::ui::FrameworkElement>;
