/*
 * Declares the button handle that the rest of the program uses; its setters are const because they
 * change the shared ButtonImpl behind the handle, not the handle itself.
 */
#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/Media.h"

namespace platform::ui {

struct ButtonImpl;

class Button : public foundation::Handle<ButtonImpl, FrameworkElement> {
public:
    using Handle::Handle;
    Button();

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

// Keeps including files from instantiating the handle's members, since ButtonImpl is incomplete
// here; Button.cpp instantiates them.
extern template class platform::foundation::Handle<platform::ui::ButtonImpl, platform::ui::FrameworkElement>;
