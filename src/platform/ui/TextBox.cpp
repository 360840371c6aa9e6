#include "platform/ui/TextBox.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {

struct TextBoxImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "text box";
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

TextBox::TextBox() : Handle(std::make_shared<TextBoxImpl>()) {}

std::string TextBox::Text() const
{
    return gtk_editable_get_text(ImplOf(*this).Editable());
}

void TextBox::Text(std::string_view text) const
{
    GtkEditable* editable = ImplOf(*this).Editable();
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(editable));
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    bool focused = focus && (focus == GTK_WIDGET(editable) || gtk_widget_is_ancestor(focus, GTK_WIDGET(editable)));
    int start = 0;
    int end = 0;
    bool untouched =
        !*gtk_editable_get_text(editable) || (gtk_editable_get_selection_bounds(editable, &start, &end) && start == 0 &&
                                              end == int(g_utf8_strlen(gtk_editable_get_text(editable), -1)));
    gtk_editable_set_text(editable, std::string(text).c_str());
    // A focused box the user has not typed in yet (empty, or all selected)
    // stays ready to type over: the first key replaces the new text rather
    // than landing in front of it.
    if (focused && untouched)
        gtk_editable_select_region(editable, 0, -1);
}

void TextBox::PlaceholderText(std::string_view text) const
{
    gtk_entry_set_placeholder_text(GTK_ENTRY(ImplOf(*this).Widget()), std::string(text).c_str());
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::TextBoxImpl, platform::ui::FrameworkElement>;
