#pragma once

#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

class TextBox : public FrameworkElement {
public:
    TextBox();
    TextBox(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit TextBox(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    std::string Text() const;
    void Text(std::string_view text) const;
    void PlaceholderText(std::string_view text) const;
};

} // namespace platform::ui
