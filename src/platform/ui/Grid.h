#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/UIElementCollection.h"

namespace platform::ui {

// Rows and columns are "Auto" (their content's size) or "*" (the rest).
enum class GridLength { Auto, Star };

struct GridImpl;

class Grid : public foundation::Handle<GridImpl, FrameworkElement> {
public:
    using Handle::Handle;
    Grid();

    void AddRowDefinition(GridLength height) const;
    void AddColumnDefinition(GridLength width) const;
    void RowSpacing(double spacing) const;
    void ColumnSpacing(double spacing) const;
    void Padding(Thickness const& padding) const;
    UIElementCollection Children() const;

    // Attached values; set them before the element is added.
    static void SetRow(FrameworkElement const& element, int row);
    static void SetColumn(FrameworkElement const& element, int column);
    static void SetColumnSpan(FrameworkElement const& element, int span);
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::GridImpl, platform::ui::FrameworkElement>;
