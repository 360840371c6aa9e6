#pragma once

#include "platform/foundation/Handle.h"
#include "platform/foundation/Vector.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/TextBox.h"

#include <cstdint>

namespace platform::ui {

class PivotImpl;

// The items of a Pivot, in display order. Only PivotItems can be added.
using ItemCollection = foundation::Vector<foundation::Object>;

// The tab container. After a removal it picks the selection on its own; a
// tab that closes itself while in front (a web view's, see WebView.h) hands
// the front back to the tab that was in front before it. A web view opened
// from a link of another tab's page (see WebView.h) goes right after that
// tab when it is added; asked to select it next, the Pivot does so only
// for a link opened in front, and otherwise leaves the selection as it is.
// A tab brought back (Ctrl+Shift+T) goes to the place it stood at, the
// last session's after the tabs open, and the Pivot selects only the one
// to be selected. The person may drag tabs to other places: the items follow.
class Pivot : public foundation::Handle<PivotImpl, FrameworkElement> {
public:
    using Handle::Handle;
    Pivot();

    ItemCollection Items() const;
    foundation::Object SelectedItem() const;
    int32_t SelectedIndex() const;
    void SelectedIndex(int32_t index) const;

    // Makes `box` name the page the selected tab shows, and keep what the
    // person types into it for the tab it is typed in (see TabAddressBox.h).
    void ShowAddressesIn(TextBox const& box) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::PivotImpl, platform::ui::FrameworkElement>;
