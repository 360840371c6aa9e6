#include "platform/ui/StackPanel.h"

#include "platform/ui/PanelImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

struct StackPanelImpl final : PanelImpl {
    StackPanelImpl() : PanelImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {}
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.StackPanel"; }
    void Attach(FrameworkElementImpl& child) override { gtk_box_append(GTK_BOX(Widget()), child.Widget()); }
};

StackPanelImpl& ImplOf(foundation::Object const& handle)
{
    return foundation::ImplOfHandle<StackPanelImpl>(handle, "stack panel");
}

} // namespace

StackPanel::StackPanel() : FrameworkElement(std::make_shared<StackPanelImpl>()) {}

bool StackPanel::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<StackPanelImpl const*>(object) != nullptr;
}

void StackPanel::Orientation(ui::Orientation orientation) const
{
    gtk_orientable_set_orientation(GTK_ORIENTABLE(ImplOf(*this).Widget()), orientation == ui::Orientation::Horizontal
                                                                               ? GTK_ORIENTATION_HORIZONTAL
                                                                               : GTK_ORIENTATION_VERTICAL);
}

void StackPanel::Spacing(double spacing) const
{
    gtk_box_set_spacing(GTK_BOX(ImplOf(*this).Widget()), int(spacing));
}

UIElementCollection StackPanel::Children() const
{
    return UIElementCollection(std::static_pointer_cast<PanelImpl>(_impl));
}

} // namespace platform::ui
