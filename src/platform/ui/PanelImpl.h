#pragma once

#include "platform/foundation/Vector.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/FrameworkElementImpl.h"

namespace platform::ui {

// A panel keeps its children's handles alive as long as it shows them.
class PanelImpl : public FrameworkElementImpl {
public:
    using FrameworkElementImpl::FrameworkElementImpl;

    foundation::VectorStore<FrameworkElement> children{
        "A null element cannot be added to a panel.",
        [this](FrameworkElement const& child) { Attach(static_cast<FrameworkElementImpl&>(*child.Impl())); }};

protected:
    virtual void Attach(FrameworkElementImpl& child) = 0;
};

} // namespace platform::ui
