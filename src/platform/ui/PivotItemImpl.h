#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

#include <utility>
#include <vector>

namespace platform::ui {

// The item's own widget is the notebook page; `tabLabel` holds the header.
struct PivotItemImpl final : FrameworkElementImpl {
    PivotItemImpl();
    ~PivotItemImpl() override;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.PivotItem"; }

    // Names the tab after the text of its header, as a screen reader should
    // announce it, and each unnamed button in the header after its action on
    // this tab; again whenever that text changes.
    void AnnounceHeader();
    void WatchHeaderText();
    // The header's button that shows the close glyph, which closes the tab;
    // null when there is none.
    GtkWidget* CloseButton() const;

    foundation::GObjectPtr<GtkWidget> tabLabel;
    foundation::Object header;
    foundation::Object content;

private:
    std::vector<std::pair<foundation::GObjectPtr<GtkWidget>, gulong>> _watched;
};

} // namespace platform::ui
