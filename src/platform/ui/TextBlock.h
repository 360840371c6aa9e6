#pragma once

#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

class TextBlock : public FrameworkElement {
public:
    TextBlock();
    TextBlock(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit TextBlock(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    std::string Text() const;
    void Text(std::string_view text) const;
    void TextTrimming(ui::TextTrimming trimming) const;
};

} // namespace platform::ui
