/*
 * Turns markup text into numbers, booleans and thicknesses. Numbers share ParseNumber, which drops
 * spaces and tabs at both ends and throws MarkupValueError unless the whole remaining text is one
 * value in range.
 */
#include "platform/ui/MarkupValues.h"

#include <charconv>
#include <vector>

namespace platform::ui {
namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

template <class T>
T ParseNumber(std::string_view text, char const* what)
{
    text = Trimmed(text);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12px" parses as 12 with end short
    // of the text's end, and is refused here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw MarkupValueError("is '" + std::string(text) + "', which is not " + what);
    return value;
}

} // namespace

double ParseDouble(std::string_view text)
{
    return ParseNumber<double>(text, "a number");
}

int ParseInt(std::string_view text)
{
    return ParseNumber<int>(text, "a whole number");
}

bool ParseBool(std::string_view text)
{
    return ParseEnum<bool>(Trimmed(text), {{"True", true}, {"False", false}, {"true", true}, {"false", false}});
}

Thickness ParseThickness(std::string_view text)
{
    std::vector<double> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        // On the last part comma is npos, and substr cuts the oversized count to what is left. An
        // empty part, as in "1,,2", throws in ParseDouble.
        parts.push_back(ParseDouble(text.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    switch (parts.size()) {
    case 1:
        return {parts[0], parts[0], parts[0], parts[0]};
    case 2:
        // "8,4" becomes {8, 4, 8, 4}.
        return {parts[0], parts[1], parts[0], parts[1]};
    case 4:
        return {parts[0], parts[1], parts[2], parts[3]};
    default:
        throw MarkupValueError("is '" + std::string(text) + "', which is not a thickness of 1, 2 or 4 numbers");
    }
}

} // namespace platform::ui
