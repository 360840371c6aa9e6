/*
 * Turns addresses of the bookmarks page into requests and bookmarks into the HTML of that page.
 * The two halves must agree: the search form and the delete links written by BookmarksPageHtml
 * lead to addresses that ReadBookmarksRequest takes apart again, with the fields q, key and
 * bookmark. Nothing is looked up or deleted here; the caller acts on the request.
 */
#include "platform/web/BookmarksPage.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <memory>

namespace platform::web {
namespace {

std::string Escaped(std::string_view text)
{
    // The length is passed because a string_view need not end in a null. Quotes are escaped too,
    // so the result fits attribute values as well as text.
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

std::string QueryValue(std::string_view text)
{
    // With no extra characters allowed, the result holds just unreserved characters and percent
    // escapes, so it can go into an HTML attribute as it is.
    foundation::GCharPtr escaped(g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE));
    return escaped.get();
}

} // namespace

bool IsBookmarksPage(std::string_view uri)
{
    return uri.starts_with(bookmarksPageAddress);
}

std::optional<BookmarksRequest> ReadBookmarksRequest(std::string_view uri)
{
    if (!IsBookmarksPage(uri))
        return std::nullopt;
    // The query stays encoded until it has been split into fields: a search for a&b travels as
    // a%26b, and decoding it earlier would cut it at the ampersand.
    foundation::GUriPtr parsed(g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!parsed)
        return std::nullopt;
    BookmarksRequest request;
    std::string path = g_uri_get_path(parsed.get());
    // An empty path or a single slash leaves act at its default; any other path is no request.
    if (path == "/delete")
        request.act = BookmarksRequest::Act::Delete;
    else if (!path.empty() && path != "/")
        return std::nullopt;
    if (char const* query = g_uri_get_query(parsed.get())) {
        // The form style of parsing reads a plus as a space, as the search form sends it. A
        // malformed query gives no table, and the fields then read as empty.
        std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> fields(
            g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr), &g_hash_table_unref);
        auto field = [&](char const* name) {
            auto* value = fields ? static_cast<char const*>(g_hash_table_lookup(fields.get(), name)) : nullptr;
            return std::string(value ? value : "");
        };
        request.search = field("q");
        request.key = field("key");
        // A missing or non-numeric id becomes 0.
        request.bookmark = g_ascii_strtoll(field("bookmark").c_str(), nullptr, 10);
    }
    return request;
}

std::string BookmarksPageHtml(std::vector<records::Bookmark> const& bookmarks, std::string const& search,
                              std::string const& key)
{
    // The policy allows inline styles and forms sent to the page's own scheme; scripts, images and
    // other loads are refused.
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'; form-action quorvi-page:\">"
                       "<title>Закладки</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:50em;line-height:1.5}"
                       "li{word-break:break-all}.address{display:block;opacity:.7;font-size:smaller}"
                       ".delete{margin-left:.5em;font-size:smaller}</style></head><body><h1>Закладки</h1>";
    html += "<form method=\"get\" action=\"" + std::string(bookmarksPageAddress) +
            "\"><input type=\"search\" name=\"q\" aria-label=\"Найти в закладках\" placeholder=\"Найти в закладках\" "
            "value=\"" +
            Escaped(search) + "\"> <button type=\"submit\">Найти</button></form>";
    // An empty list means no bookmarks at all without a search, and no match with one.
    if (bookmarks.empty()) {
        html += search.empty() ? "<p>Закладок нет.</p>" : "<p>Ничего не найдено.</p>";
        return html + "</body></html>";
    }
    html += "<ul>";
    for (records::Bookmark const& bookmark : bookmarks) {
        // A bookmark without a title is shown by its address, so the link has text to click.
        std::string const& name = bookmark.title.empty() ? bookmark.address : bookmark.title;
        // The delete link carries the current search along, so the request that comes back still
        // holds it, together with key as it was given.
        html += "<li><a href=\"" + Escaped(bookmark.address) + "\">" + Escaped(name) +
                "</a><a class=\"delete\" href=\"" + std::string(bookmarksPageAddress) +
                "delete?bookmark=" + std::to_string(bookmark.id) + "&amp;q=" + QueryValue(search) +
                "&amp;key=" + QueryValue(key) + "\">Удалить</a><span class=\"address\">" + Escaped(bookmark.address) +
                "</span></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::web
