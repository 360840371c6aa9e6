/*
 * Builds a whole HTML document from plain text by string concatenation. The address is put into
 * its display form once, then each paragraph is split at its address marks, and the pieces are
 * escaped one by one between tags written here.
 */
#include "platform/web/BrowserPage.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

#include <string_view>

namespace platform::web {
namespace {

constexpr std::string_view addressMark = "{address}";

// Markup's escapes are HTML's too.
std::string Escaped(std::string_view text)
{
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

std::string Paragraph(std::string_view text, std::string const& shownAddress)
{
    std::string out = "<p>";
    for (std::size_t at = 0;;) {
        std::size_t mark = text.find(addressMark, at);
        // Escaping comes after the split, so the tags added here stay markup, and a mark inside
        // the address itself is not expanded again. For "a {address} b" the first pass adds "a "
        // and the address and moves on past the nine characters of the mark; the second finds no
        // mark, adds " b" and stops.
        out += Escaped(text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at));
        if (mark == std::string_view::npos)
            break;
        out += "<code>" + Escaped(shownAddress) + "</code>";
        at = mark + addressMark.size();
    }
    return out + "</p>";
}

} // namespace

std::string BrowserPageHtml(BrowserPage const& page)
{
    // An address that has no display form is shown as it was given.
    std::string shownAddress = foundation::UriDisplayForm(page.address).value_or(page.address);
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">"
                       "<title>" +
                       Escaped(page.title) +
                       "</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:40em;line-height:1.4}"
                       "code{word-break:break-all}</style></head><body><h1>" +
                       Escaped(page.title) + "</h1>";
    for (std::string const& text : page.paragraphs)
        html += Paragraph(text, shownAddress);
    return html + "</body></html>";
}

} // namespace platform::web
