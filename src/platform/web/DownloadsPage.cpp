/*
 * Writes the downloads list as HTML and reads back the addresses that its links lead to.
 * DownloadsPageHtml puts an action in the path and the download's id and key in the query;
 * ReadDownloadsRequest takes the same parts out again. The two must change together, since the
 * path words and field names are spelled out in both.
 */
#include "platform/web/DownloadsPage.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <memory>

namespace platform::web {
namespace {

std::string Escaped(std::string_view text)
{
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

std::string QueryValue(std::string_view text)
{
    // With no reserved characters allowed and UTF-8 escaped too, only letters, digits and "-._~"
    // stay as they are. The result therefore fits both a query and a quoted HTML attribute without
    // further escaping: "a&b" becomes "a%26b".
    foundation::GCharPtr escaped(g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE));
    return escaped.get();
}

std::string FileName(std::string const& path)
{
    foundation::GCharPtr name(g_path_get_basename(path.c_str()));
    // The path as the file system has it; shown as UTF-8 whatever its bytes.
    foundation::GCharPtr shown(g_filename_display_name(name.get()));
    return shown.get();
}

std::string EndedAt(long long microseconds, std::optional<int> utcOffsetSeconds)
{
    // The time is stored in microseconds, and the division drops the part below a second. A time
    // outside GDateTime's range gives null, and the page then shows no time.
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> utc(
        g_date_time_new_from_unix_utc(microseconds / G_USEC_PER_SEC), &g_date_time_unref);
    if (!utc)
        return "";
    // A given offset replaces the system's zone: time 0 with an offset of 10800 reads "01.01.1970
    // 03:00".
    std::unique_ptr<GTimeZone, decltype(&g_time_zone_unref)> zone(
        utcOffsetSeconds ? g_time_zone_new_offset(*utcOffsetSeconds) : g_time_zone_new_local(), &g_time_zone_unref);
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> time(g_date_time_to_timezone(utc.get(), zone.get()),
                                                                  &g_date_time_unref);
    foundation::GCharPtr text(time ? g_date_time_format(time.get(), "%d.%m.%Y %H:%M") : nullptr);
    return text ? text.get() : "";
}

} // namespace

bool IsDownloadsPage(std::string_view uri)
{
    return uri.starts_with(downloadsPageAddress);
}

std::optional<DownloadsRequest> ReadDownloadsRequest(std::string_view uri)
{
    if (!IsDownloadsPage(uri))
        return std::nullopt;
    // The query is left encoded here because g_uri_parse_params decodes it after splitting at "&".
    // Decoded earlier, a "%26" inside the key would split the key in two.
    foundation::GUriPtr parsed(g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!parsed)
        return std::nullopt;
    DownloadsRequest request;
    std::string path = g_uri_get_path(parsed.get());
    // An empty path or "/" keeps the act a new request starts with; an unknown path is no request
    // at all.
    if (path == "/open")
        request.act = DownloadsRequest::Act::OpenFile;
    else if (path == "/folder")
        request.act = DownloadsRequest::Act::OpenFolder;
    else if (path == "/clear")
        request.act = DownloadsRequest::Act::ClearAll;
    else if (!path.empty() && path != "/")
        return std::nullopt;
    if (char const* query = g_uri_get_query(parsed.get())) {
        std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> fields(
            g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr), &g_hash_table_unref);
        // A missing field, or a query that cannot be parsed, reads as an empty string.
        auto field = [&](char const* name) {
            auto* value = fields ? static_cast<char const*>(g_hash_table_lookup(fields.get(), name)) : nullptr;
            return std::string(value ? value : "");
        };
        request.key = field("key");
        // Text that does not begin with a number gives 0. So "download=12&key=a%26b" is read as
        // download 12 with the key "a&b".
        request.download = g_ascii_strtoll(field("download").c_str(), nullptr, 10);
    }
    return request;
}

std::string DownloadGoneText(std::string const& fileName)
{
    return "Файл «" + fileName + "» не найден: он удалён или перемещён.";
}

std::string DownloadNotOpenedText(std::string const& fileName)
{
    return "Не удалось открыть «" + fileName + "».";
}

std::string DownloadsPageHtml(std::vector<records::PastDownload> const& downloads, std::string const& said,
                              std::string const& key, std::optional<int> utcOffsetSeconds)
{
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">"
                       "<title>Загрузки</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:50em;line-height:1.5}"
                       "li{word-break:break-all;margin-bottom:.5em}.address,.when{opacity:.7;font-size:smaller}"
                       ".address{display:block}.open{margin-right:.5em;font-size:smaller}</style></head>"
                       "<body><h1>Загрузки</h1>";
    if (!said.empty())
        html += "<p role=\"status\">" + Escaped(said) + "</p>";
    // Returns before the link that clears the list, which an empty list does not offer.
    if (downloads.empty())
        return html + "<p>Загрузок нет.</p></body></html>";
    std::string const page(downloadsPageAddress);
    html += "<p><a href=\"" + page + "clear?key=" + QueryValue(key) + "\">Очистить список загрузок</a></p><ul>";
    for (records::PastDownload const& download : downloads) {
        // The "&amp;" is for the HTML attribute; the engine follows the link with a plain "&". Id
        // 7 with the key "k" is requested as "?download=7&key=k".
        std::string const which = "?download=" + std::to_string(download.id) + "&amp;key=" + QueryValue(key);
        html += "<li><strong>" + Escaped(FileName(download.file)) + "</strong> <span class=\"when\">" +
                Escaped(EndedAt(download.endedAt, utcOffsetSeconds)) + "</span> <span class=\"outcome\">" +
                (download.succeeded ? "Скачан" : "Не скачан") + "</span><span class=\"address\">" +
                Escaped(download.address) + "</span>";
        // A download that did not succeed has no link to open the file, but keeps the one to its
        // folder.
        if (download.succeeded)
            html += "<a class=\"open\" href=\"" + page + "open" + which + "\">Открыть</a>";
        html += "<a class=\"open\" href=\"" + page + "folder" + which + "\">Открыть папку</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::web
