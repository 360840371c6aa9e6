#pragma once

#include "platform/ui/FrameworkElement.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <vector>

namespace platform::ui {

// A panel keeps its children's handles alive as long as it shows them.
class PanelImpl : public FrameworkElementImpl {
public:
    using FrameworkElementImpl::FrameworkElementImpl;

    void AppendChild(FrameworkElement const& child)
    {
        children.push_back(child);
        Attach(static_cast<FrameworkElementImpl&>(*child.Impl()));
    }

    std::vector<FrameworkElement> children;

protected:
    virtual void Attach(FrameworkElementImpl& child) = 0;
};

} // namespace platform::ui
