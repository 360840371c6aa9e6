#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

struct TextBoxImpl;

class TextBox : public foundation::Handle<TextBoxImpl, FrameworkElement> {
public:
    using Handle::Handle;
    TextBox();

    std::string Text() const;
    void Text(std::string_view text) const;
    void PlaceholderText(std::string_view text) const;

    // Unfocused, or Keyboard while the focus is in the box: the toolkit does
    // not tell how the focus came.
    ui::FocusState FocusState() const;
    // Whether the user has changed the text (typed, pasted, deleted) since
    // the program last set it.
    bool TextChangedByUser() const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::TextBoxImpl, platform::ui::FrameworkElement>;
