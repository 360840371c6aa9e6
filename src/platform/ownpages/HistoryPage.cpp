/*
 * Reads an address of the history page into a request, and writes a list of visits as the page's
 * HTML. The two are halves of one round trip: the form and links that HistoryPageHtml writes come
 * back as addresses for ReadHistoryRequest, so paths and field names must agree in both. Neither
 * touches the records or checks the key; that is left to the caller.
 */
#include "platform/ownpages/HistoryPage.h"

#include "platform/ownpages/OwnPageText.h"
#include "platform/ownpages/PermissionsPage.h"

#include <memory>

namespace platform::ownpages {

std::optional<HistoryRequest> ReadHistoryRequest(std::string_view uri)
{
    auto address = ReadOwnPageAddress(uri, historyPageAddress);
    if (!address)
        return std::nullopt;
    HistoryRequest request;
    if (address->path == "/delete")
        request.act = HistoryRequest::Act::DeleteVisit;
    else if (address->path == "/clear")
        request.act = HistoryRequest::Act::ClearAll;
    else if (!address->path.empty() && address->path != "/")
        return std::nullopt;
    request.search = address->Field("q");
    request.key = address->Field("key");
    request.visit = address->Number("visit");
    return request;
}

std::string HistoryPageHtml(std::vector<records::Visit> const& visits, std::string const& search,
                            std::string const& key, std::optional<int> utcOffsetSeconds)
{
    // "default-src" does not cover forms, so "form-action" is named apart; the inline style needs
    // its own leave.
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
    // Returns before the link that clears, so a search without results does not offer it.
    if (visits.empty()) {
        html += search.empty() ? "<p>История пуста.</p>" : "<p>Ничего не найдено.</p>";
        return html + "</body></html>";
    }
    html += "<p><a href=\"" + std::string(historyPageAddress) + "clear?key=" + QueryValue(key) +
            "\">Очистить историю</a></p>";
    std::string day;
    for (records::Visit const& visit : visits) {
        // Visits of one day must stand together, as a heading is written wherever the day's text
        // changes: 02.05, 02.05, 01.05 give two headings.
        std::string visitDay = LocalTimeText(visit.visitedAt, utcOffsetSeconds, "%d.%m.%Y");
        if (visitDay != day) {
            html += (day.empty() ? "" : "</ul>") + std::string("<h2>") + Escaped(visitDay) + "</h2><ul>";
            day = visitDay;
        }
        std::string const& name = visit.title.empty() ? visit.address : visit.title;
        // QueryValue leaves no character that HTML treats specially, so only the separators are
        // written as entities. The search goes along so that the list after deleting stays
        // narrowed to it.
        html += "<li><time>" + Escaped(LocalTimeText(visit.visitedAt, utcOffsetSeconds, "%H:%M")) +
                "</time><a href=\"" + Escaped(visit.address) + "\">" + Escaped(name) +
                "</a><a class=\"delete\" href=\"" + std::string(historyPageAddress) +
                "delete?visit=" + std::to_string(visit.id) + "&amp;q=" + QueryValue(search) +
                "&amp;key=" + QueryValue(key) + "\">Удалить</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::ownpages
