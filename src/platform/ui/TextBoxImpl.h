#pragma once

#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/TypeOverSelection.h"

#include <string>
#include <string_view>

typedef struct _GtkEditable GtkEditable;

namespace platform::ui {

struct TextBoxImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "text box";
    TextBoxImpl();
    GtkEditable* Editable() const;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.TextBox"; }

    // Ready to type over: focused, its whole text selected.
    void InvokeAccelerator() override;

    // Whether the focus is in the box: on the entry or its inner text widget.
    bool Focused() const;

    // Replaces the text with what belongs to another context (another tab):
    // the person's own typing, to go on with at its end, or a text of the
    // program's, ready to type over while the box has the focus.
    void ShowText(std::string_view text, bool typedByUser);

    // Sets the text as the program's; the selection is the caller's to set.
    void SetProgramText(std::string_view text);
    void SelectAll();

    bool settingText = false;
    bool textChangedByUser = false;
    detail::TypeOverSelection typeOver{Widget()};
};

} // namespace platform::ui
