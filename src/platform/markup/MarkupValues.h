#pragma once

#include "platform/ui/Types.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform::ui {

// Attribute values of the markup, read the way the markup language writes them.
class MarkupValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest length, in pixels, that the toolkit takes (margins and sizes
// are 16-bit there).
constexpr double maxLength = 32767;

// A finite number from `min` to `max`: the toolkit takes lengths as whole
// pixels, and a number beyond them (or "nan", "inf") has no such value.
double ParseDouble(std::string_view text, double min = 0, double max = maxLength);
// A whole number from `min` to `max`.
int ParseInt(std::string_view text, int min, int max);
bool ParseBool(std::string_view text);
// "4", "4,8" (left and right, top and bottom) or "1,2,3,4" (left, top,
// right, bottom), each a length from 0 to maxLength.
Thickness ParseThickness(std::string_view text);

// A key by its name: "A" to "Z", "0" to "9", "F1" to "F12", "Left", "Enter"…
VirtualKey ParseVirtualKey(std::string_view text);
// "None", or names joined by commas: "Control", "Menu" (Alt), "Shift", "Windows".
VirtualKeyModifiers ParseVirtualKeyModifiers(std::string_view text);

template <class T>
T ParseEnum(std::string_view text, std::initializer_list<std::pair<std::string_view, T>> names)
{
    for (auto const& [name, value] : names)
        if (name == text)
            return value;
    std::string known;
    for (auto const& entry : names)
        known += (known.empty() ? "" : ", ") + std::string(entry.first);
    throw MarkupValueError("is '" + std::string(text) + "', which is not one of: " + known);
}

} // namespace platform::ui
