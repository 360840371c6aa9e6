/*
 * Translates between history page addresses, visits and HTML. ReadHistoryRequest turns an address
 * into an act, a search, a key and a visit number; HistoryPageHtml writes links and a form that
 * come back through that same parser, so paths and field names must agree on both sides. Nothing
 * is deleted here and the key is only carried along: acting on them is left to the caller.
 */
#include "platform/web/HistoryPage.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/PermissionsPage.h"

#include <glib.h>

#include <memory>

namespace platform::web {
namespace {

// The length is passed along, so the view need not end in a null byte. Quotes are escaped too,
// which lets the result stand inside a quoted attribute.
std::string Escaped(std::string_view text)
{
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

// No reserved character is let through and non-ASCII is percent-encoded: "a&b c" becomes
// "a%26b%20c". The result therefore needs no Escaped before it goes into an href.
std::string QueryValue(std::string_view text)
{
    foundation::GCharPtr escaped(g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE));
    return escaped.get();
}

struct DateTimeUnref {
    void operator()(GDateTime* time) const noexcept { g_date_time_unref(time); }
};
using DateTimePtr = std::unique_ptr<GDateTime, DateTimeUnref>;

// Whole seconds only: 1500000 microseconds become second 1. Without an offset the system's time
// zone is used. Null when the time is outside what GDateTime can hold, which Formatted turns into
// an empty string.
DateTimePtr LocalTime(long long microseconds, std::optional<int> utcOffsetSeconds)
{
    DateTimePtr utc(g_date_time_new_from_unix_utc(microseconds / G_USEC_PER_SEC));
    if (!utc)
        return nullptr;
    if (!utcOffsetSeconds)
        return DateTimePtr(g_date_time_to_local(utc.get()));
    std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> zone(g_time_zone_new_offset(*utcOffsetSeconds),
                                                                  &g_time_zone_unref);
    return DateTimePtr(g_date_time_to_timezone(utc.get(), zone.get()));
}

std::string Formatted(GDateTime* time, char const* format)
{
    foundation::GCharPtr text(time ? g_date_time_format(time, format) : nullptr);
    return text ? text.get() : "";
}

} // namespace

bool IsHistoryPage(std::string_view uri)
{
    return uri.starts_with(historyPageAddress);
}

std::optional<HistoryRequest> ReadHistoryRequest(std::string_view uri)
{
    if (!IsHistoryPage(uri))
        return std::nullopt;
    // The query stays encoded, so that it is split at "&" before decoding; a %26 inside a value
    // would otherwise cut it in two.
    foundation::GUriPtr parsed(g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!parsed)
        return std::nullopt;
    HistoryRequest request;
    std::string path = g_uri_get_path(parsed.get());
    if (path == "/delete")
        request.act = HistoryRequest::Act::DeleteVisit;
    else if (path == "/clear")
        request.act = HistoryRequest::Act::ClearAll;
    else if (!path.empty() && path != "/")
        return std::nullopt;
    if (char const* query = g_uri_get_query(parsed.get())) {
        // WWW_FORM reads "+" as a space, the way a submitted form writes it. A malformed query
        // gives null, and then each field reads as empty.
        std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> fields(
            g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr), &g_hash_table_unref);
        auto field = [&](char const* name) {
            auto* value = fields ? static_cast<char const*>(g_hash_table_lookup(fields.get(), name)) : nullptr;
            return std::string(value ? value : "");
        };
        request.search = field("q");
        request.key = field("key");
        // A missing or non-numeric visit gives 0.
        request.visit = g_ascii_strtoll(field("visit").c_str(), nullptr, 10);
    }
    return request;
}

std::string HistoryPageHtml(std::vector<records::Visit> const& visits, std::string const& search,
                            std::string const& key, std::optional<int> utcOffsetSeconds)
{
    // The policy allows inline styles and nothing else to load. form-action is named separately
    // because default-src does not cover it.
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'; form-action quorvi-page:\">"
                       "<title>История</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:50em;line-height:1.5}"
                       "li{word-break:break-all}time{opacity:.7;margin-right:.5em}"
                       ".delete{margin-left:.5em;font-size:smaller}</style></head><body><h1>История</h1>";
    html += "<form method=\"get\" action=\"" + std::string(historyPageAddress) +
            "\"><input type=\"search\" name=\"q\" aria-label=\"Найти в истории\" placeholder=\"Найти в истории\" "
            "value=\"" +
            Escaped(search) + "\"> <button type=\"submit\">Найти</button></form>";
    html += "<p><a href=\"" + std::string(permissionsPageAddress) + "\">Разрешения сайтов</a></p>";
    // An empty list ends the page here, with no link to clear the history; the wording tells an
    // empty history from a search without matches.
    if (visits.empty()) {
        html += search.empty() ? "<p>История пуста.</p>" : "<p>Ничего не найдено.</p>";
        return html + "</body></html>";
    }
    html += "<p><a href=\"" + std::string(historyPageAddress) + "clear?key=" + QueryValue(key) +
            "\">Очистить историю</a></p>";
    std::string day;
    for (records::Visit const& visit : visits) {
        DateTimePtr time = LocalTime(visit.visitedAt, utcOffsetSeconds);
        std::string visitDay = Formatted(time.get(), "%d.%m.%Y");
        // A heading is written whenever the day differs from the previous visit's, so visits of
        // one day must be adjacent. Days 02.03, 02.03, 01.03 give two headings, and the second one
        // first closes the list before it.
        if (visitDay != day) {
            html += (day.empty() ? "" : "</ul>") + std::string("<h2>") + Escaped(visitDay) + "</h2><ul>";
            day = visitDay;
        }
        std::string const& name = visit.title.empty() ? visit.address : visit.title;
        // The delete link carries the search, so the page that follows the deletion shows the same
        // selection.
        html += "<li><time>" + Escaped(Formatted(time.get(), "%H:%M")) + "</time><a href=\"" + Escaped(visit.address) +
                "\">" + Escaped(name) + "</a><a class=\"delete\" href=\"" + std::string(historyPageAddress) +
                "delete?visit=" + std::to_string(visit.id) + "&amp;q=" + QueryValue(search) +
                "&amp;key=" + QueryValue(key) + "\">Удалить</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::web
