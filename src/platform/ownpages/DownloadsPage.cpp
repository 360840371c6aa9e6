/*
 * Reads addresses of the downloads page into requests and writes the list of past downloads as
 * HTML. The action names in the links built here must match the paths the reader accepts, and the
 * key put into each action link returns as the request's key. Nothing is opened, cleared or
 * checked against the key in this code. The two message functions return sentences about a file,
 * in plain text rather than HTML.
 */
#include "platform/ownpages/DownloadsPage.h"

#include "platform/ownpages/OwnPageText.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

#include <memory>

namespace platform::ownpages {
namespace {

// Both GLib calls return newly allocated strings, kept in holders while the result is copied into
// a std::string. Bytes that are not valid in the file name encoding are replaced, so the result is
// for display and may not lead back to the file. An empty path gives ".".
std::string FileName(std::string const& path)
{
    foundation::GCharPtr name(g_path_get_basename(path.c_str()));
    // The path as the file system has it; shown as UTF-8 whatever its bytes.
    foundation::GCharPtr shown(g_filename_display_name(name.get()));
    return shown.get();
}

} // namespace

bool IsDownloadsPage(std::string_view uri)
{
    return uri.starts_with(downloadsPageAddress);
}

std::optional<DownloadsRequest> ReadDownloadsRequest(std::string_view uri)
{
    auto address = ReadOwnPageAddress(uri, downloadsPageAddress);
    if (!address)
        return std::nullopt;
    DownloadsRequest request;
    // An empty path or "/" leaves `act` as DownloadsRequest initialises it; an unknown path gives
    // nullopt instead of falling back to the list.
    if (address->path == "/open")
        request.act = DownloadsRequest::Act::OpenFile;
    else if (address->path == "/folder")
        request.act = DownloadsRequest::Act::OpenFolder;
    else if (address->path == "/clear")
        request.act = DownloadsRequest::Act::ClearAll;
    else if (!address->path.empty() && address->path != "/")
        return std::nullopt;
    request.key = address->Field("key");
    request.download = address->Number("download");
    return request;
}

// The name goes in unescaped, so the result must be escaped before it enters HTML, as
// DownloadsPageHtml does with `said`.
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
    // This return comes before the link that clears the list, so an empty page offers no action,
    // though a message in `said` is still shown.
    if (downloads.empty())
        return html + "<p>Загрузок нет.</p></body></html>";
    std::string const page(downloadsPageAddress);
    html += "<p><a href=\"" + page + "clear?key=" + QueryValue(key) + "\">Очистить список загрузок</a></p><ul>";
    for (records::PastDownload const& download : downloads) {
        // The query shared by both links of a row: id 7 gives "?download=7&amp;key=" and the key,
        // where "&amp;" is read as "&" in the attribute.
        std::string const which = "?download=" + std::to_string(download.id) + "&amp;key=" + QueryValue(key);
        html += "<li><strong>" + Escaped(FileName(download.file)) + "</strong> <span class=\"when\">" +
                Escaped(LocalTimeText(download.endedAt, utcOffsetSeconds, "%d.%m.%Y %H:%M")) +
                "</span> <span class=\"outcome\">" + (download.succeeded ? "Скачан" : "Не скачан") +
                "</span><span class=\"address\">" + Escaped(download.address) + "</span>";
        // A failed download gets no link to open the file, but its folder link is still written.
        if (download.succeeded)
            html += "<a class=\"open\" href=\"" + page + "open" + which + "\">Открыть</a>";
        html += "<a class=\"open\" href=\"" + page + "folder" + which + "\">Открыть папку</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::ownpages
