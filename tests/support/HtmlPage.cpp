/*
 * Joins title and body into a minimal page without escaping either, so callers pass ready markup.
 */
#include "support/HtmlPage.h"

namespace quorvi::test {

std::string HtmlPage(std::string const& title, std::string const& body)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

} // namespace quorvi::test
