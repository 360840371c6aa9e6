#pragma once

// How typed text finds remembered pages: by its words, each found anywhere
// in the page's title or address, whatever the case of its letters; and as
// the same keys typed in the other keyboard layout (ЙЦУКЕН and QWERTY), so
// that "знерщт" finds "python" and "ckjdfhm" finds "словарь". Pure text
// work, no display, no database.

#include <string>
#include <string_view>
#include <vector>

namespace platform::records {

// The text as it is compared: case folded (g_utf8_casefold) and in one
// normal form, so that "Ё" and "ё", "Python" and "PYTHON" are the same.
std::string FoldForMatching(std::string_view text);

// What a page is found by: its title and its address, folded.
std::string MatchingText(std::string_view title, std::string_view address);

// The same keys in the other layout, each way: a character of the QWERTY
// layout becomes the ЙЦУКЕН one on its key, and the other way round; the
// others stay. Expects folded text.
std::string OtherKeyboardLayout(std::string_view folded);

// The ways typed text may be meant, each as its words (folded): as typed,
// and in the other layout when that differs. None for blank text.
std::vector<std::vector<std::string>> TypedWordsVariants(std::string_view typed);

// Whether a page's matching text holds every word of one of the variants.
bool Matches(std::string_view matchingText, std::vector<std::vector<std::string>> const& variants);

// Whether every page that `narrower` finds is one that `wider` finds too:
// each of its variants holds, for every word of one of `wider`'s, a word
// that contains it (typing on into a word, or adding one).
bool FindsOnlyWhatFinds(std::vector<std::vector<std::string>> const& narrower,
                        std::vector<std::vector<std::string>> const& wider);

} // namespace platform::records
