#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {

// The item's own widget is the notebook page; `tabLabel` holds the header.
struct PivotItemImpl final : FrameworkElementImpl {
    PivotItemImpl();
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.PivotItem"; }

    foundation::GObjectPtr<GtkWidget> tabLabel;
    foundation::Object header;
    foundation::Object content;
};

} // namespace platform::ui
