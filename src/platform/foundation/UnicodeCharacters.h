#pragma once

#include <cstdint>

namespace platform::foundation {

// The Unicode general categories, numbered as the platform numbers them.
enum class UnicodeGeneralCategory : int32_t {
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    TitlecaseLetter = 2,
    ModifierLetter = 3,
    OtherLetter = 4,
    NonspacingMark = 5,
    SpacingCombiningMark = 6,
    EnclosingMark = 7,
    DecimalDigitNumber = 8,
    LetterNumber = 9,
    OtherNumber = 10,
    SpaceSeparator = 11,
    LineSeparator = 12,
    ParagraphSeparator = 13,
    Control = 14,
    Format = 15,
    Surrogate = 16,
    PrivateUse = 17,
    ConnectorPunctuation = 18,
    DashPunctuation = 19,
    OpenPunctuation = 20,
    ClosePunctuation = 21,
    InitialQuotePunctuation = 22,
    FinalQuotePunctuation = 23,
    OtherPunctuation = 24,
    MathSymbol = 25,
    CurrencySymbol = 26,
    ModifierSymbol = 27,
    OtherSymbol = 28,
    NotAssigned = 29,
};

// Properties of Unicode code points, from the toolkit's character tables.
class UnicodeCharacters {
public:
    static UnicodeGeneralCategory GetGeneralCategory(uint32_t codepoint);
    // The White_Space property: the separators Zs, Zl and Zp, the tab, line
    // feed, vertical tab, form feed, carriage return and U+0085.
    static bool IsWhitespace(uint32_t codepoint);
};

} // namespace platform::foundation
