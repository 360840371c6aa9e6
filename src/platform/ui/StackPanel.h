#pragma once

#include "platform/ui/FrameworkElement.h"
#include "platform/ui/UIElementCollection.h"

namespace platform::ui {

class StackPanel : public FrameworkElement {
public:
    StackPanel();
    StackPanel(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit StackPanel(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    void Orientation(ui::Orientation orientation) const;
    void Spacing(double spacing) const;
    UIElementCollection Children() const;
};

} // namespace platform::ui
