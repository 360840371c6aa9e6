#pragma once

#include <string>

namespace quorvi::test {

// An HTML document in UTF-8 titled `title`, its body `body` (markup).
std::string HtmlPage(std::string const& title, std::string const& body);

} // namespace quorvi::test
