/*
 * Classifies code points with GLib's Unicode data, translating its types into the platform's own
 * categories. The whitespace test builds on that translation and adds the control characters that
 * the categories alone would miss.
 */
#include "platform/foundation/UnicodeCharacters.h"

#include <glib.h>

namespace platform::foundation {

// Maps case by case rather than by casting, so nothing depends on the two enumerations being
// numbered alike.
UnicodeGeneralCategory UnicodeCharacters::GetGeneralCategory(uint32_t codepoint)
{
    using C = UnicodeGeneralCategory;
    switch (g_unichar_type(gunichar(codepoint))) {
    case G_UNICODE_CONTROL:
        return C::Control;
    case G_UNICODE_FORMAT:
        return C::Format;
    // GLib also gives this type for values beyond the Unicode range, so any 32-bit number is
    // accepted.
    case G_UNICODE_UNASSIGNED:
        return C::NotAssigned;
    case G_UNICODE_PRIVATE_USE:
        return C::PrivateUse;
    case G_UNICODE_SURROGATE:
        return C::Surrogate;
    case G_UNICODE_LOWERCASE_LETTER:
        return C::LowercaseLetter;
    case G_UNICODE_MODIFIER_LETTER:
        return C::ModifierLetter;
    case G_UNICODE_OTHER_LETTER:
        return C::OtherLetter;
    case G_UNICODE_TITLECASE_LETTER:
        return C::TitlecaseLetter;
    case G_UNICODE_UPPERCASE_LETTER:
        return C::UppercaseLetter;
    case G_UNICODE_SPACING_MARK:
        return C::SpacingCombiningMark;
    case G_UNICODE_ENCLOSING_MARK:
        return C::EnclosingMark;
    case G_UNICODE_NON_SPACING_MARK:
        return C::NonspacingMark;
    case G_UNICODE_DECIMAL_NUMBER:
        return C::DecimalDigitNumber;
    case G_UNICODE_LETTER_NUMBER:
        return C::LetterNumber;
    case G_UNICODE_OTHER_NUMBER:
        return C::OtherNumber;
    case G_UNICODE_CONNECT_PUNCTUATION:
        return C::ConnectorPunctuation;
    case G_UNICODE_DASH_PUNCTUATION:
        return C::DashPunctuation;
    case G_UNICODE_CLOSE_PUNCTUATION:
        return C::ClosePunctuation;
    case G_UNICODE_FINAL_PUNCTUATION:
        return C::FinalQuotePunctuation;
    case G_UNICODE_INITIAL_PUNCTUATION:
        return C::InitialQuotePunctuation;
    case G_UNICODE_OTHER_PUNCTUATION:
        return C::OtherPunctuation;
    case G_UNICODE_OPEN_PUNCTUATION:
        return C::OpenPunctuation;
    case G_UNICODE_CURRENCY_SYMBOL:
        return C::CurrencySymbol;
    case G_UNICODE_MODIFIER_SYMBOL:
        return C::ModifierSymbol;
    case G_UNICODE_MATH_SYMBOL:
        return C::MathSymbol;
    case G_UNICODE_OTHER_SYMBOL:
        return C::OtherSymbol;
    case G_UNICODE_LINE_SEPARATOR:
        return C::LineSeparator;
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return C::ParagraphSeparator;
    case G_UNICODE_SPACE_SEPARATOR:
        return C::SpaceSeparator;
    }
    // Reached only for a type that has no case above.
    return C::NotAssigned;
}

// True for 0x20 and the no-break space 0xA0, both space separators, but false for the zero width
// space 0x200B, whose category is Format.
bool UnicodeCharacters::IsWhitespace(uint32_t codepoint)
{
    // Tab to carriage return and the next-line character 0x85 have the category Control, so they
    // must be picked out before the switch, which rejects that category.
    if ((codepoint >= 0x09 && codepoint <= 0x0D) || codepoint == 0x85)
        return true;
    switch (GetGeneralCategory(codepoint)) {
    case UnicodeGeneralCategory::SpaceSeparator:
    // This category and the next hold one character each, 0x2028 and 0x2029.
    case UnicodeGeneralCategory::LineSeparator:
    case UnicodeGeneralCategory::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

} // namespace platform::foundation
