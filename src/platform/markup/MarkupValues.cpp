/*
 * Turns the text of markup attribute values into numbers, booleans, keys, modifiers and
 * thicknesses. Numbers share one template that trims, converts and checks the range; fixed words
 * go to ParseEnum, which compares exactly, so callers trim first. Comma lists are cut up and each
 * piece goes to a single-value parser. Text that does not fit throws MarkupValueError, with a
 * message that starts at "is" and needs a subject put before it.
 */
#include "platform/markup/MarkupValues.h"

#include "platform/ui/KeyTable.h"

#include <charconv>
#include <string>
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

// to_string writes six decimals, so 32767 becomes "32767.000000", then "32767." and at last
// "32767". The point stops the cut before the zeros of a whole number such as 100.
std::string Spelt(double value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

template <class T>
T ParseNumber(std::string_view text, T min, T max, char const* what)
{
    std::string_view trimmed = Trimmed(text);
    T value{};
    // from_chars stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12px" fails, and so does "1.5" for an int. The range test is negated because
    // comparisons with NaN are false.
    auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // from_chars reads "nan" and "inf" as numbers; neither is one here.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() ||
        !(value >= min && value <= max))
        throw MarkupValueError("is '" + std::string(trimmed) + "', which is not " + what + " from " + Spelt(min) +
                               " to " + Spelt(max));
    return value;
}

} // namespace

double ParseDouble(std::string_view text, double min, double max)
{
    return ParseNumber<double>(text, min, max, "a number");
}

int ParseInt(std::string_view text, int min, int max)
{
    return ParseNumber<int>(text, min, max, "a whole number");
}

bool ParseBool(std::string_view text)
{
    return ParseEnum<bool>(Trimmed(text), {{"True", true}, {"False", false}, {"true", true}, {"false", false}});
}

VirtualKey ParseVirtualKey(std::string_view text)
{
    text = Trimmed(text);
    if (text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9')))
        return VirtualKey(int(text[0]));
    // "F5" gives F1 + 4. A lone "F" was taken as a letter above, "F05" is refused by the zero
    // test, and "F13" falls through to the table of names.
    if (text.size() >= 2 && text[0] == 'F' && text[1] != '0') {
        int number = 0;
        auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && number >= 1 && number <= 12)
            return VirtualKey(int(VirtualKey::F1) + number - 1);
    }
    for (NamedKey const& row : namedKeys)
        if (row.markupName == text)
            return row.key;
    std::string known = "A to Z, 0 to 9, F1 to F12";
    for (NamedKey const& row : namedKeys)
        known += ", " + std::string(row.markupName);
    throw MarkupValueError("is '" + std::string(text) + "', which is not a key (" + known + ")");
}

VirtualKeyModifiers ParseVirtualKeyModifiers(std::string_view text)
{
    VirtualKeyModifiers modifiers = VirtualKeyModifiers::None;
    std::size_t start = 0;
    while (true) {
        // For "Control,Shift" the comma is at 7 and the next piece starts at 8. With no comma
        // left, the count passed to substr is huge and is clamped to the rest of the text. An
        // empty piece, as after a trailing comma, matches no name and throws.
        std::size_t comma = text.find(',', start);
        modifiers = modifiers | ParseEnum<VirtualKeyModifiers>(Trimmed(text.substr(start, comma - start)),
                                                               {{"None", VirtualKeyModifiers::None},
                                                                {"Control", VirtualKeyModifiers::Control},
                                                                {"Menu", VirtualKeyModifiers::Menu},
                                                                {"Shift", VirtualKeyModifiers::Shift},
                                                                {"Windows", VirtualKeyModifiers::Windows}});
        if (comma == std::string_view::npos)
            return modifiers;
        start = comma + 1;
    }
}

Thickness ParseThickness(std::string_view text)
{
    std::vector<double> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(ParseDouble(text.substr(start, comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // "4,8" gives 4, 8, 4, 8. Three numbers have no meaning here and throw, quoting the whole
    // text, whereas a bad number has already thrown with just its own piece.
    switch (parts.size()) {
    case 1:
        return {parts[0], parts[0], parts[0], parts[0]};
    case 2:
        return {parts[0], parts[1], parts[0], parts[1]};
    case 4:
        return {parts[0], parts[1], parts[2], parts[3]};
    default:
        throw MarkupValueError("is '" + std::string(text) + "', which is not a thickness of 1, 2 or 4 numbers");
    }
}

} // namespace platform::ui
