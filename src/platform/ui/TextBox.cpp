#include "platform/ui/TextBox.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/TextBoxImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {

TextBoxImpl::TextBoxImpl() : FrameworkElementImpl(gtk_entry_new())
{
    gtk_entry_set_input_purpose(GTK_ENTRY(Widget()), GTK_INPUT_PURPOSE_URL);
    g_signal_connect(Widget(), "changed", G_CALLBACK(+[](GtkEditable*, gpointer self) {
                         auto* box = static_cast<TextBoxImpl*>(self);
                         box->textChangedByUser |= !box->settingText;
                     }),
                     this);
    // Presses on the box are the person's: the selection is theirs to keep
    // or drop from then on.
    auto letGo = +[](gpointer self) { static_cast<TextBoxImpl*>(self)->typeOver.LetGo(); };
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect_swapped(keys, "key-pressed", G_CALLBACK(+[](gpointer self) -> gboolean {
                                 static_cast<TextBoxImpl*>(self)->typeOver.PersonPressesKey();
                                 return FALSE;
                             }),
                             this);
    GtkGesture* pointer = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(pointer), 0);
    g_signal_connect_swapped(pointer, "pressed", G_CALLBACK(letGo), this);
    for (GtkEventController* controller : {keys, GTK_EVENT_CONTROLLER(pointer)}) {
        gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
        AddOwnController(controller);
    }
}

GtkEditable* TextBoxImpl::Editable() const
{
    return GTK_EDITABLE(Widget());
}

void TextBoxImpl::InvokeAccelerator()
{
    gtk_widget_grab_focus(Widget());
    SelectAll();
}

bool TextBoxImpl::Focused() const
{
    GtkRoot* root = gtk_widget_get_root(Widget());
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == Widget() || gtk_widget_is_ancestor(focus, Widget()));
}

void TextBoxImpl::SetProgramText(std::string_view text)
{
    textChangedByUser = false;
    // The same text again changes nothing, selection included: each
    // selection made anew claims the primary selection, which costs the
    // toolkit a few KiB that it never gives back.
    if (gtk_editable_get_text(Editable()) == text)
        return;
    typeOver.LetGo();
    settingText = true;
    gtk_editable_set_text(Editable(), std::string(text).c_str());
    settingText = false;
}

void TextBoxImpl::SelectAll()
{
    if (!detail::WholeTextSelected(Editable()))
        gtk_editable_select_region(Editable(), 0, -1);
}

void TextBoxImpl::ShowText(std::string_view text, bool typedByUser)
{
    SetProgramText(text);
    textChangedByUser = typedByUser;
    if (!Focused())
        return;
    if (typedByUser)
        gtk_editable_set_position(Editable(), -1);
    else
        SelectAll();
}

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
    bool untouched = !*gtk_editable_get_text(editable) || detail::WholeTextSelected(editable);
    box.SetProgramText(text);
    // A focused box the user has not typed in yet (empty, or all selected)
    // stays ready to type over: the first key replaces the new text rather
    // than landing in front of it.
    if (focused && untouched)
        box.SelectAll();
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
