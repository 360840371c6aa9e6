#include "platform/ui/TextBox.h"

#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

struct TextBoxImpl final : FrameworkElementImpl {
    TextBoxImpl() : FrameworkElementImpl(gtk_entry_new())
    {
        gtk_entry_set_input_purpose(GTK_ENTRY(Widget()), GTK_INPUT_PURPOSE_URL);
    }
    GtkEditable* Editable() const { return GTK_EDITABLE(Widget()); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.TextBox"; }

    // Ready to type over: focused, its whole text selected.
    void InvokeAccelerator() override
    {
        gtk_widget_grab_focus(Widget());
        gtk_editable_select_region(Editable(), 0, -1);
    }
};

TextBoxImpl& ImplOf(foundation::Object const& handle)
{
    return static_cast<TextBoxImpl&>(*handle.Impl());
}

} // namespace

TextBox::TextBox() : FrameworkElement(std::make_shared<TextBoxImpl>()) {}

bool TextBox::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<TextBoxImpl const*>(object) != nullptr;
}

std::string TextBox::Text() const
{
    return gtk_editable_get_text(ImplOf(*this).Editable());
}

void TextBox::Text(std::string_view text) const
{
    gtk_editable_set_text(ImplOf(*this).Editable(), std::string(text).c_str());
}

void TextBox::PlaceholderText(std::string_view text) const
{
    gtk_entry_set_placeholder_text(GTK_ENTRY(ImplOf(*this).Widget()), std::string(text).c_str());
}

} // namespace platform::ui
