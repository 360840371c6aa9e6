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
        g_signal_connect(Widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                             auto* box = static_cast<TextBoxImpl*>(self);
                             box->textChangedByUser |= !box->settingText;
                         }),
                         this);
    }
    GtkEditable* Editable() const { return GTK_EDITABLE(Widget()); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.TextBox"; }

    // Ready to type over: focused, its whole text selected.
    void InvokeAccelerator() override
    {
        gtk_widget_grab_focus(Widget());
        gtk_editable_select_region(Editable(), 0, -1);
    }

    // Whether the focus is in the box: on the entry or its inner text widget.
    bool Focused() const
    {
        GtkRoot* root = gtk_widget_get_root(Widget());
        GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
        return focus && (focus == Widget() || gtk_widget_is_ancestor(focus, Widget()));
    }

    bool settingText = false;
    bool textChangedByUser = false;
};

TextBox::TextBox() : Handle(std::make_shared<TextBoxImpl>()) {}

std::string TextBox::Text() const
{
    return gtk_editable_get_text(ImplOf(*this).Editable());
}

void TextBox::Text(std::string_view text) const
{
    TextBoxImpl& box = ImplOf(*this);
    GtkEditable* editable = box.Editable();
    bool focused = box.Focused();
    int start = 0;
    int end = 0;
    bool untouched =
        !*gtk_editable_get_text(editable) || (gtk_editable_get_selection_bounds(editable, &start, &end) && start == 0 &&
                                              end == int(g_utf8_strlen(gtk_editable_get_text(editable), -1)));
    box.settingText = true;
    gtk_editable_set_text(editable, std::string(text).c_str());
    box.settingText = false;
    box.textChangedByUser = false;
    // A focused box the user has not typed in yet (empty, or all selected)
    // stays ready to type over: the first key replaces the new text rather
    // than landing in front of it.
    if (focused && untouched)
        gtk_editable_select_region(editable, 0, -1);
}

ui::FocusState TextBox::FocusState() const
{
    return ImplOf(*this).Focused() ? ui::FocusState::Keyboard : ui::FocusState::Unfocused;
}

bool TextBox::TextChangedByUser() const
{
    return ImplOf(*this).textChangedByUser;
}

void TextBox::PlaceholderText(std::string_view text) const
{
    gtk_entry_set_placeholder_text(GTK_ENTRY(ImplOf(*this).Widget()), std::string(text).c_str());
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::TextBoxImpl, platform::ui::FrameworkElement>;
