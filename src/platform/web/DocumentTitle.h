#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// How much of a document's title a tab shows and names: a page may set
// megabytes of title, which the toolkit would lay out and announce whole.
constexpr std::size_t TitleCharacterLimit = 300;

// The title as the tab shows it: at most TitleCharacterLimit characters,
// cut between characters and ended with "…" when there were more.
std::string ShortTitle(std::string_view title);

} // namespace platform::web
