#pragma once

#include "platform/ui/FrameworkElement.h"

#include <cstdint>
#include <memory>

namespace platform::ui {

class PanelImpl;

// The children of a panel, in order; appending shows the element inside it.
class UIElementCollection {
public:
    explicit UIElementCollection(std::shared_ptr<PanelImpl> panel) : _panel(std::move(panel)) {}

    void Append(FrameworkElement const& element) const;
    uint32_t Size() const;
    FrameworkElement GetAt(uint32_t index) const;

private:
    std::shared_ptr<PanelImpl> _panel;
};

} // namespace platform::ui
