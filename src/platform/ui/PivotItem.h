#pragma once

#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

// One page of a Pivot: its Header shows in the tab strip, its Content below.
class PivotItem : public FrameworkElement {
public:
    PivotItem();
    PivotItem(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit PivotItem(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    foundation::Object Header() const;
    void Header(foundation::Object const& header) const;
    foundation::Object Content() const;
    void Content(foundation::Object const& content) const;
};

} // namespace platform::ui
