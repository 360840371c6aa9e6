/*
 * Declares the text label's handle; its GTK side stays behind the forward-declared impl.
 */
#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

struct TextBlockImpl;

class TextBlock : public foundation::Handle<TextBlockImpl, FrameworkElement> {
public:
    using Handle::Handle;
    TextBlock();

    std::string Text() const;
    // Also measures the text anew when a maximum width is set.
    void Text(std::string_view text) const;
    void TextTrimming(ui::TextTrimming trimming) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::TextBlockImpl, platform::ui::FrameworkElement>;
