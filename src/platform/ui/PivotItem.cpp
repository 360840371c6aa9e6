#include "platform/ui/PivotItem.h"

#include "platform/ui/PivotItemImpl.h"

namespace platform::ui {
namespace {

PivotItemImpl& ImplOf(foundation::Object const& handle)
{
    return static_cast<PivotItemImpl&>(*handle.Impl());
}

// Replaces what `box` shows by the element's widget (or by nothing).
void ShowIn(GtkWidget* box, foundation::Object const& element, bool fill)
{
    while (GtkWidget* child = gtk_widget_get_first_child(box))
        gtk_box_remove(GTK_BOX(box), child);
    if (!element)
        return;
    auto* impl = dynamic_cast<FrameworkElementImpl*>(element.Impl().get());
    if (!impl)
        throw foundation::InvalidCastError("Only an element can be shown in a tab.");
    if (fill) {
        gtk_widget_set_hexpand(impl->Widget(), TRUE);
        gtk_widget_set_vexpand(impl->Widget(), TRUE);
    }
    gtk_box_append(GTK_BOX(box), impl->Widget());
}

} // namespace

PivotItemImpl::PivotItemImpl()
    : FrameworkElementImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
      tabLabel(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)))
{
}

PivotItem::PivotItem() : FrameworkElement(std::make_shared<PivotItemImpl>()) {}

bool PivotItem::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<PivotItemImpl const*>(object) != nullptr;
}

foundation::Object PivotItem::Header() const
{
    return ImplOf(*this).header;
}

void PivotItem::Header(foundation::Object const& header) const
{
    auto& impl = ImplOf(*this);
    ShowIn(impl.tabLabel.get(), header, false);
    impl.header = header;
}

foundation::Object PivotItem::Content() const
{
    return ImplOf(*this).content;
}

void PivotItem::Content(foundation::Object const& content) const
{
    auto& impl = ImplOf(*this);
    ShowIn(impl.Widget(), content, true);
    impl.content = content;
}

} // namespace platform::ui
