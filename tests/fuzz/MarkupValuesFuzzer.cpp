// Attribute values of the page markup, any bytes. Each reader either refuses
// the text with MarkupValueError or gives a value that the toolkit can take:
// finite, and inside the range it asked for.

#include "FuzzChecks.h"

#include "platform/markup/MarkupValues.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace platform::ui;

bool IsLength(double value)
{
    return std::isfinite(value) && value >= 0 && value <= maxLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view text(reinterpret_cast<char const*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
        case 0:
            FUZZ_CHECK(IsLength(ParseDouble(text)), "a length is finite and in range");
            break;
        case 1: {
            int value = ParseInt(text, 1, 32767);
            FUZZ_CHECK(value >= 1 && value <= 32767, "a whole number is in range");
            break;
        }
        case 2: {
            Thickness thickness = ParseThickness(text);
            FUZZ_CHECK(IsLength(thickness.Left) && IsLength(thickness.Top) && IsLength(thickness.Right) &&
                           IsLength(thickness.Bottom),
                       "every side of a thickness is a length");
            break;
        }
        case 3:
            ParseBool(text);
            break;
        case 4: {
            int value = ParseInt(text, INT32_MIN, INT32_MAX);
            (void)value;
            break;
        }
        }
    } catch (MarkupValueError const&) {
        // Refused, with a message.
    }
    return 0;
}
