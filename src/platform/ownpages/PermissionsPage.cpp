/*
 * Reads an address of the permissions page into a request, and writes the sites' answers as the
 * page's HTML. The links that PermissionsPageHtml writes return through ReadPermissionsRequest, so
 * the path and field names must agree in both. The key is only carried here; the caller compares
 * it before withdrawing.
 */
#include "platform/ownpages/PermissionsPage.h"

#include "platform/ownpages/OwnPageText.h"

#include "platform/web/SitePermissionTexts.h"

#include <memory>

namespace platform::ownpages {

std::optional<PermissionsRequest> ReadPermissionsRequest(std::string_view uri)
{
    auto address = ReadOwnPageAddress(uri, permissionsPageAddress);
    if (!address)
        return std::nullopt;
    PermissionsRequest request;
    // An empty path or "/" keeps the default act, listing; any other path gives null.
    if (address->path == "/withdraw")
        request.act = PermissionsRequest::Act::Withdraw;
    else if (!address->path.empty() && address->path != "/")
        return std::nullopt;
    request.site = address->Field("site");
    request.kind = address->Field("kind");
    request.key = address->Field("key");
    return request;
}

std::string PermissionsPageHtml(std::vector<records::SitePermission> const& permissions, std::string const& key)
{
    // The policy stops loading and scripts, but following a link is not loading by the page, so
    // withdrawing still works.
    std::string html = "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "style-src 'unsafe-inline'\">"
                       "<title>Разрешения сайтов</title><style>:root{color-scheme:light dark}"
                       "body{font-family:sans-serif;margin:3em;max-width:50em;line-height:1.5}"
                       "h2{word-break:break-all;font-size:1.1em}"
                       ".withdraw{margin-left:.5em;font-size:smaller}</style></head><body>"
                       "<h1>Разрешения сайтов</h1>";
    if (permissions.empty())
        return html + "<p>Сайты ещё ничего не просили.</p></body></html>";
    std::string site;
    for (records::SitePermission const& permission : permissions) {
        // Answers of one site must stand together: sites a, a, b give two headings, but a, b, a
        // would give three.
        if (permission.site != site) {
            html += (site.empty() ? "" : "</ul>") + std::string("<h2>") + Escaped(permission.site) + "</h2><ul>";
            site = permission.site;
        }
        // The person sees the kind's name, while the link carries the kind as recorded, by which
        // the answer is later forgotten.
        html += "<li>" + Escaped(web::PermissionKindName(permission.kind)) + ": " +
                (permission.allowed ? "разрешено" : "запрещено") + "<a class=\"withdraw\" href=\"" +
                std::string(permissionsPageAddress) + "withdraw?site=" + QueryValue(permission.site) +
                "&amp;kind=" + QueryValue(permission.kind) + "&amp;key=" + QueryValue(key) + "\">Отозвать</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::ownpages
