#pragma once

#include "platform/ui/FrameworkElement.h"
#include "platform/ui/Media.h"

namespace platform::ui {

class Button : public FrameworkElement {
public:
    Button();
    Button(std::nullptr_t) : FrameworkElement(nullptr) {}
    explicit Button(std::shared_ptr<foundation::ObjectImpl> impl) : FrameworkElement(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // Text, or a glyph of the icon font once FontFamily names it.
    std::string Content() const;
    void Content(std::string_view content) const;
    void FontFamily(ui::FontFamily const& family) const;
    void FontSize(double size) const;
    void Padding(Thickness const& padding) const;
    void Background(SolidColorBrush const& brush) const;
    void BorderThickness(Thickness const& thickness) const;

    foundation::event_token Click(RoutedEventHandler const& handler) const;
};

} // namespace platform::ui
