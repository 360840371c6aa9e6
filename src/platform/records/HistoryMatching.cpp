/*
 * Turns page text and typed text into one folded form and compares them by substring. Typed text
 * becomes variants, each a list of words: one as typed and perhaps one with its keys swapped to
 * the other layout. A page matches when all the words of one variant occur in its matching text.
 * The same variants also tell whether one search can find nothing beyond what another finds.
 */
#include "platform/records/HistoryMatching.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::records {
namespace {

// The keys of the two layouts, in the same order: lower case only, as the
// text is folded first.
constexpr std::string_view qwertyKeys = "`qwertyuiop[]asdfghjkl;'zxcvbnm,.";
constexpr std::u32string_view jcukenKeys = U"ёйцукенгшщзхъфывапролджэячсмитьбю";
// A key is looked up in one string and its index used in the other, so the lengths must agree.
// QWERTY keys are one byte each and the others one char32_t each, so both sizes count keys.
static_assert(qwertyKeys.size() == jcukenKeys.size());

void AppendUtf8(std::string& out, gunichar character)
{
    char bytes[6];
    out.append(bytes, g_unichar_to_utf8(character, bytes));
}

// Splits at Unicode white space; runs of it, or white space at either end, give no empty words.
std::vector<std::string> WordsOf(std::string_view folded)
{
    std::vector<std::string> words;
    std::string word;
    for (char const* at = folded.data(); at < folded.data() + folded.size(); at = g_utf8_next_char(at)) {
        gunichar character = g_utf8_get_char(at);
        if (g_unichar_isspace(character)) {
            if (!word.empty())
                words.push_back(std::exchange(word, {}));
            continue;
        }
        AppendUtf8(word, character);
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

} // namespace

std::string FoldForMatching(std::string_view text)
{
    // Text that is not UTF-8 is folded only as far as it is.
    char const* end = nullptr;
    // On failure `end` points at the first bad byte, and a NUL counts as one, so what follows it
    // is dropped.
    g_utf8_validate(text.data(), static_cast<gssize>(text.size()), &end);
    std::size_t valid = static_cast<std::size_t>(end - text.data());
    // Composing makes "и" with a separate breve the single "й" that the key table holds.
    foundation::GCharPtr normal(g_utf8_normalize(text.data(), static_cast<gssize>(valid), G_NORMALIZE_DEFAULT_COMPOSE));
    if (!normal)
        return {};
    foundation::GCharPtr folded(g_utf8_casefold(normal.get(), -1));
    return folded ? folded.get() : "";
}

std::string MatchingText(std::string_view title, std::string_view address)
{
    // A line break between them: no word typed spans both.
    return FoldForMatching(title) + "\n" + FoldForMatching(address);
}

std::string OtherKeyboardLayout(std::string_view folded)
{
    std::string switched;
    // Enough for the growth: a one-byte QWERTY key becomes a two-byte letter, and the other way it
    // shrinks.
    switched.reserve(folded.size() * 2);
    // Each character is switched on its own, so mixed text goes both ways at once: "ghbdtn мир"
    // becomes "привет vbh".
    for (char const* at = folded.data(); at < folded.data() + folded.size(); at = g_utf8_next_char(at)) {
        gunichar character = g_utf8_get_char(at);
        if (character < 0x80) {
            if (std::size_t key = qwertyKeys.find(static_cast<char>(character)); key != std::string_view::npos) {
                AppendUtf8(switched, jcukenKeys[key]);
                continue;
            }
        } else if (std::size_t key = jcukenKeys.find(static_cast<char32_t>(character));
                   key != std::u32string_view::npos) {
            switched.push_back(qwertyKeys[key]);
            continue;
        }
        AppendUtf8(switched, character);
    }
    return switched;
}

std::vector<std::vector<std::string>> TypedWordsVariants(std::string_view typed)
{
    std::string folded = FoldForMatching(typed);
    std::vector<std::vector<std::string>> variants;
    if (auto words = WordsOf(folded); !words.empty())
        variants.push_back(std::move(words));
    else
        return variants;
    // Text with no key from either table, such as "2024", comes back unchanged and would only
    // repeat the first variant.
    if (std::string switched = OtherKeyboardLayout(folded); switched != folded)
        variants.push_back(WordsOf(switched));
    return variants;
}

// No variants match nothing, while an empty variant would match every page; TypedWordsVariants
// therefore never gives an empty one.
bool Matches(std::string_view matchingText, std::vector<std::vector<std::string>> const& variants)
{
    return std::any_of(variants.begin(), variants.end(), [&](std::vector<std::string> const& words) {
        return std::all_of(words.begin(), words.end(),
                           [&](std::string const& word) { return matchingText.find(word) != std::string_view::npos; });
    });
}

// Works on the words alone: "pyth do" is within "py" because "pyth" contains "py", and a page
// holding the longer word holds the shorter too. False means only that this was not shown. An
// empty `narrower` gives true.
bool FindsOnlyWhatFinds(std::vector<std::vector<std::string>> const& narrower,
                        std::vector<std::vector<std::string>> const& wider)
{
    auto within = [](std::vector<std::string> const& words, std::vector<std::string> const& wide) {
        return std::all_of(wide.begin(), wide.end(), [&](std::string const& wideWord) {
            return std::any_of(words.begin(), words.end(),
                               [&](std::string const& word) { return word.find(wideWord) != std::string::npos; });
        });
    };
    return std::all_of(narrower.begin(), narrower.end(), [&](std::vector<std::string> const& words) {
        return std::any_of(wider.begin(), wider.end(),
                           [&](std::vector<std::string> const& wide) { return within(words, wide); });
    });
}

} // namespace platform::records
