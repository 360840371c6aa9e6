/*
 * Shows child elements in one row or column by way of a GtkBox, which starts vertical with no
 * gaps. The public methods are thin: each gets the shared impl through ImplOf and acts on its
 * widget or its child list.
 */
#include "platform/ui/StackPanel.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/PanelImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {

struct StackPanelImpl final : PanelImpl {
    static constexpr char const* HandleName = "stack panel";
    StackPanelImpl() : PanelImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {}
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.StackPanel"; }
    void Attach(FrameworkElementImpl& child) override { gtk_box_append(GTK_BOX(Widget()), child.Widget()); }
};

StackPanel::StackPanel() : Handle(std::make_shared<StackPanelImpl>()) {}

void StackPanel::Orientation(ui::Orientation orientation) const
{
    gtk_orientable_set_orientation(GTK_ORIENTABLE(ImplOf(*this).Widget()), orientation == ui::Orientation::Horizontal
                                                                               ? GTK_ORIENTATION_HORIZONTAL
                                                                               : GTK_ORIENTATION_VERTICAL);
}

void StackPanel::Spacing(double spacing) const
{
    // GTK takes whole pixels, so the fraction is dropped: 7.9 gives 7.
    gtk_box_set_spacing(GTK_BOX(ImplOf(*this).Widget()), int(spacing));
}

UIElementCollection StackPanel::Children() const
{
    return UIElementCollection(_impl, ImplOf(*this).children);
}

} // namespace platform::ui

// The header declares this instantiation extern, so other files rely on the members generated
// here.
template class platform::foundation::Handle<platform::ui::StackPanelImpl, platform::ui::FrameworkElement>;
