#pragma once

#include <string>
#include <string_view>

namespace QuorviBrowser {

// Removes the leading and trailing characters that Unicode classes as white
// space (the space, tabs, line breaks, the no-break and other spaces).
std::string TrimWhiteSpace(std::string_view text);

// The address that typed (already trimmed, non-empty) text stands for:
// - without a full stop, or with a space: a web search on `searchHost`;
// - an absolute http or https address: the text as it stands;
// - anything else: the text behind "https://".
std::string AddressFromTypedText(std::string_view text, std::string_view searchHost);

} // namespace QuorviBrowser
