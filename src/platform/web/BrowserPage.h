#pragma once

// The browser's own pages, shown in a web view where it has no page of a
// site to show (a load that failed, a process that keeps ending): a short
// Russian HTML document built from plain text.

#include <string>
#include <vector>

namespace platform::web {

struct BrowserPage {
    // The document's title, which names the tab, and its heading.
    std::string title;
    // Plain text, one paragraph each. "{address}" in one stands for
    // `address`, shown in its display form.
    std::vector<std::string> paragraphs;
    // The absolute address the page speaks of, as the engine gives it.
    std::string address;
};

// The page as a complete HTML document. Every text is escaped, so that an
// address or a reason cannot add markup, and the document may neither run a
// script nor load anything.
std::string BrowserPageHtml(BrowserPage const& page);

} // namespace platform::web
