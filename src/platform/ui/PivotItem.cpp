/*
 * Builds a tab's two halves as GTK boxes: the item's own widget is the page with the content, and
 * `tabLabel` is what the strip shows. Setting a header swaps its widget in `tabLabel`, watches its
 * text blocks and then names the tab; a later change of their text runs the naming again. Texts,
 * buttons and the close button are all found by one walk over the header's elements, so the order
 * of that walk decides the title and which button counts as the closing one. Setting web view
 * content also puts a loading indicator into `tabLabel`, next to the header.
 */
#include "platform/ui/PivotItem.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/PivotItemImpl.h"

#include "platform/ui/Button.h"
#include "platform/ui/IconFontGlyphs.h"
#include "platform/ui/PanelImpl.h"
#include "platform/ui/TabLoadingIndicator.h"
#include "platform/ui/TextBlock.h"
#include "platform/ui/WebViewImpl.h"

#include <functional>

namespace platform::ui {
namespace {

// Replaces what `box` shows by the element's widget (or by nothing).
void ShowIn(GtkWidget* box, foundation::Object const& element, bool fill)
{
    // Each removal changes the list of children, so the first child is asked for again until none
    // is left.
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

// Visits the element and, inside panels, every element below it.
void ForEachElement(foundation::Object const& element, std::function<void(FrameworkElement const&)> const& visit)
{
    // An element comes before its children, and those in panel order. Only panels are entered:
    // what other kinds of element hold is not visited.
    auto framework = element.try_as<FrameworkElement>();
    if (!framework)
        return;
    visit(framework);
    if (auto* panel = dynamic_cast<PanelImpl*>(element.Impl().get()))
        for (auto const& child : panel->children.Items())
            ForEachElement(child, visit);
}

std::string HeaderText(foundation::Object const& header)
{
    std::string text;
    ForEachElement(header, [&](FrameworkElement const& element) {
        // Empty blocks add no space: blocks "News", "" and "(3)" give "News (3)".
        if (auto block = element.try_as<TextBlock>(); block && !block.Text().empty())
            text += (text.empty() ? "" : " ") + block.Text();
    });
    return text;
}

// What a button of the header does, without the tab: its glyph's meaning
// or its text.
std::string ButtonAction(Button const& button)
{
    IconFontGlyph const* glyph = FindIconFontGlyph(button.Content());
    return glyph ? glyph->accessibleName : button.Content();
}

} // namespace

// The label box is created floating; RefSink makes the item its owner, so it exists before the
// item is in a notebook.
PivotItemImpl::PivotItemImpl()
    : FrameworkElementImpl(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
      tabLabel(foundation::GObjectPtr<GtkWidget>::RefSink(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0)))
{
}

// The handlers carry a raw pointer to this item, and a label may outlive it: one left connected
// would call into freed memory.
PivotItemImpl::~PivotItemImpl()
{
    for (auto const& [widget, handler] : _watched)
        g_signal_handler_disconnect(widget.get(), handler);
}

// Works everything out anew from the current header, so it can run any number of times.
void PivotItemImpl::AnnounceHeader()
{
    std::string title = HeaderText(header);
    // The tab strip's own widget for this item, once it is in a Pivot.
    // Newer GTK (4.18) names the tab by all its header holds, close button
    // included: it is named by its title alone.
    if (GtkWidget* tab = gtk_widget_get_parent(tabLabel.get())) {
        // A labelled-by relation outranks the label property, so the title would not be announced
        // while the relation stands.
        gtk_accessible_reset_relation(GTK_ACCESSIBLE(tab), GTK_ACCESSIBLE_RELATION_LABELLED_BY);
        gtk_accessible_update_property(GTK_ACCESSIBLE(tab), GTK_ACCESSIBLE_PROPERTY_LABEL, title.c_str(), -1);
    }
    // The header may cut the title short: the whole of it shows over the
    // tab and in the strip's list of tabs.
    gtk_widget_set_tooltip_text(tabLabel.get(), title.empty() ? nullptr : title.c_str());
    // There is no notebook above the page until the item is added to one; this step is skipped
    // then.
    if (GtkWidget* notebook = gtk_widget_get_ancestor(Widget(), GTK_TYPE_NOTEBOOK))
        gtk_notebook_set_menu_label_text(GTK_NOTEBOOK(notebook), Widget(), title.c_str());
    ForEachElement(header, [&](FrameworkElement const& element) {
        auto button = element.try_as<Button>();
        // A button that was given a name of its own keeps it.
        if (!button || !button.AccessibleName().empty())
            return;
        // An action "Закрыть" and the title "Новости" give "Закрыть вкладку «Новости»"; without a
        // title it is just "Закрыть вкладку".
        std::string name = ButtonAction(button) + " вкладку" + (title.empty() ? "" : " «" + title + "»");
        gtk_accessible_update_property(GTK_ACCESSIBLE(static_cast<FrameworkElementImpl&>(*button.Impl()).Widget()),
                                       GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str(), -1);
    });
}

// Watches the text blocks the header holds at this moment. The old handlers go first, so calling
// it again never leaves a block watched twice.
void PivotItemImpl::WatchHeaderText()
{
    for (auto const& [widget, handler] : _watched)
        g_signal_handler_disconnect(widget.get(), handler);
    _watched.clear();
    ForEachElement(header, [&](FrameworkElement const& element) {
        if (!element.try_as<TextBlock>())
            return;
        GtkWidget* label = static_cast<FrameworkElementImpl&>(*element.Impl()).Widget();
        gulong handler = g_signal_connect_swapped(
            label, "notify::label", G_CALLBACK(+[](PivotItemImpl* item) { item->AnnounceHeader(); }), this);
        // The reference keeps the label valid for the later disconnect, even when the header has
        // been replaced by then.
        _watched.emplace_back(foundation::GObjectPtr<GtkWidget>::Ref(label), handler);
    });
}

GtkWidget* PivotItemImpl::CloseButton() const
{
    GtkWidget* close = nullptr;
    ForEachElement(header, [&](FrameworkElement const& element) {
        auto button = element.try_as<Button>();
        IconFontGlyph const* glyph = button ? FindIconFontGlyph(button.Content()) : nullptr;
        // The walk cannot be stopped early, so the check of `close` keeps the first match. The
        // pointer returned is borrowed from the button.
        if (!close && glyph && glyph->glyph == "\uE711")
            close = static_cast<FrameworkElementImpl&>(*button.Impl()).Widget();
    });
    return close;
}

PivotItem::PivotItem() : Handle(std::make_shared<PivotItemImpl>()) {}

foundation::Object PivotItem::Header() const
{
    return ImplOf(*this).header;
}

void PivotItem::Header(foundation::Object const& header) const
{
    auto& impl = ImplOf(*this);
    auto* element = dynamic_cast<FrameworkElementImpl*>(header.Impl().get());
    // Checked before anything is touched, so a refused header leaves the old one in place. A null
    // header is allowed and just takes the old one out.
    if (header && !element)
        throw foundation::InvalidCastError("Only an element can be shown in a tab.");
    // The header shares its box with what the tab shows of its own.
    if (auto* shown = dynamic_cast<FrameworkElementImpl*>(impl.header.Impl().get()))
        gtk_box_remove(GTK_BOX(impl.tabLabel.get()), shown->Widget());
    // Appended only after the old widget is out: a widget can have one parent, and the same header
    // may be set again.
    if (element)
        gtk_box_append(GTK_BOX(impl.tabLabel.get()), element->Widget());
    // Stored first, since both calls below read the header from here.
    impl.header = header;
    impl.WatchHeaderText();
    impl.AnnounceHeader();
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
    // The indicator lives in `tabLabel`, which is why a change of header removes only the old
    // header's widget and does not empty the box.
    if (auto* view = dynamic_cast<WebViewImpl*>(content.Impl().get()))
        detail::ShowLoadingIn(impl.tabLabel.get(), view->Tab());
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::PivotItemImpl, platform::ui::FrameworkElement>;
