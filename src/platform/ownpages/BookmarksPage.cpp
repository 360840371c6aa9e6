/*
 * Reads addresses of the bookmarks page into requests and writes the page as HTML. The two halves
 * must agree: the form and the delete links built here come back as addresses that the reader
 * takes apart by path and field name. Nothing is deleted here; the request just carries the id and
 * key, and the caller compares the key before acting.
 */
#include "platform/ownpages/BookmarksPage.h"

#include "platform/ownpages/OwnPageText.h"

#include <memory>

namespace platform::ownpages {

bool IsBookmarksPage(std::string_view uri)
{
    return uri.starts_with(bookmarksPageAddress);
}

std::optional<BookmarksRequest> ReadBookmarksRequest(std::string_view uri)
{
    auto address = ReadOwnPageAddress(uri, bookmarksPageAddress);
    if (!address)
        return std::nullopt;
    BookmarksRequest request;
    // An empty path or "/" leaves the act at List. Any other unknown path gives nullopt, so a
    // mistyped action is not answered with the list.
    if (address->path == "/delete")
        request.act = BookmarksRequest::Act::Delete;
    else if (!address->path.empty() && address->path != "/")
        return std::nullopt;
    request.search = address->Field("q");
    request.key = address->Field("key");
    request.bookmark = address->Number("bookmark");
    return request;
}

std::string BookmarksPageHtml(std::vector<records::Bookmark> const& bookmarks, std::string const& search,
                              std::string const& key)
{
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'; form-action quorvi-page:\">"
                       "<title>Закладки</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:50em;line-height:1.5}"
                       "li{word-break:break-all}.address{display:block;opacity:.7;font-size:smaller}"
                       ".delete{margin-left:.5em;font-size:smaller}</style></head><body><h1>Закладки</h1>";
    // Submitting with GET puts the text in the address as "q", the field ReadBookmarksRequest
    // looks up. The current search is written back into the input so that it stays visible beside
    // its results.
    html += "<form method=\"get\" action=\"" + std::string(bookmarksPageAddress) +
            "\"><input type=\"search\" name=\"q\" aria-label=\"Найти в закладках\" placeholder=\"Найти в закладках\" "
            "value=\"" +
            Escaped(search) + "\"> <button type=\"submit\">Найти</button></form>";
    if (bookmarks.empty()) {
        html += search.empty() ? "<p>Закладок нет.</p>" : "<p>Ничего не найдено.</p>";
        return html + "</body></html>";
    }
    html += "<ul>";
    for (records::Bookmark const& bookmark : bookmarks) {
        std::string const& name = bookmark.title.empty() ? bookmark.address : bookmark.title;
        // The search travels with the deletion, so the list that answers it is filtered as before.
        // In an attribute "&amp;" stands for a plain "&", which separates the fields once the link
        // is followed. QueryValue encodes for the address, Escaped for HTML text and attributes.
        html += "<li><a href=\"" + Escaped(bookmark.address) + "\">" + Escaped(name) +
                "</a><a class=\"delete\" href=\"" + std::string(bookmarksPageAddress) +
                "delete?bookmark=" + std::to_string(bookmark.id) + "&amp;q=" + QueryValue(search) +
                "&amp;key=" + QueryValue(key) + "\">Удалить</a><span class=\"address\">" + Escaped(bookmark.address) +
                "</span></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::ownpages
