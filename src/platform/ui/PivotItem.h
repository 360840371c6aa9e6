#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

struct PivotItemImpl;

// One page of a Pivot: its Header shows in the tab strip, its Content below.
class PivotItem : public foundation::Handle<PivotItemImpl, FrameworkElement> {
public:
    using Handle::Handle;
    PivotItem();

    foundation::Object Header() const;
    void Header(foundation::Object const& header) const;
    foundation::Object Content() const;
    void Content(foundation::Object const& content) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::PivotItemImpl, platform::ui::FrameworkElement>;
