/*
 * Writes a brush's colour as CSS rgba() text; an alpha byte of 128 becomes 0.502.
 */
#include "platform/ui/Media.h"

#include <cstdio>

namespace platform::ui {

std::string SolidColorBrush::CssValue() const
{
    char css[48];
    std::snprintf(css, sizeof css, "rgba(%d, %d, %d, %.3f)", _color.R, _color.G, _color.B, _color.A / 255.0);
    return css;
}

} // namespace platform::ui
