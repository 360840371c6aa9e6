/*
 * Reads and writes the page that lists what sites were allowed or refused. PermissionsPageHtml
 * gives every listed permission a link that carries its site, its kind and the caller's key in the
 * query, and ReadPermissionsRequest turns such an address back into the same three values. The two
 * must agree on the path and field names. Nothing is withdrawn here, and the key is not compared
 * here: it is handed on as it came.
 */
#include "platform/web/PermissionsPage.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/SitePermissionTexts.h"

#include <glib.h>

#include <memory>

namespace platform::web {
namespace {

// The length is passed along because a string_view need not end in a null byte.
std::string Escaped(std::string_view text)
{
    foundation::GCharPtr escaped(g_markup_escape_text(text.data(), gssize(text.size())));
    return escaped.get();
}

std::string QueryValue(std::string const& text)
{
    foundation::GCharPtr escaped(g_uri_escape_string(text.c_str(), nullptr, FALSE));
    return escaped.get();
}

} // namespace

bool IsPermissionsPage(std::string_view uri)
{
    return uri.starts_with(permissionsPageAddress);
}

std::optional<PermissionsRequest> ReadPermissionsRequest(std::string_view uri)
{
    if (!IsPermissionsPage(uri))
        return std::nullopt;
    // The query is kept encoded so that it is split at "&" before its values are decoded; a "%26"
    // inside a value then stays part of that value.
    foundation::GUriPtr parsed(g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!parsed)
        return std::nullopt;
    PermissionsRequest request;
    std::string const path = g_uri_get_path(parsed.get());
    // An empty path or "/" leaves the act at its default; an unknown path gives no request at all.
    if (path == "/withdraw")
        request.act = PermissionsRequest::Act::Withdraw;
    else if (!path.empty() && path != "/")
        return std::nullopt;
    if (char const* query = g_uri_get_query(parsed.get())) {
        std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> fields(
            g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr), &g_hash_table_unref);
        // A field that is missing, or a query that failed to parse, reads as an empty string, so
        // callers can't tell absent from empty.
        auto field = [&](char const* name) {
            auto* value = fields ? static_cast<char const*>(g_hash_table_lookup(fields.get(), name)) : nullptr;
            return std::string(value ? value : "");
        };
        request.site = field("site");
        request.kind = field("kind");
        request.key = field("key");
    }
    return request;
}

std::string PermissionsPageHtml(std::vector<records::SitePermission> const& permissions, std::string const& key)
{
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
        // A heading starts whenever the site differs from the one before, so the list has to come
        // grouped by site: the order a, a, b gives two headings, a, b, a gives three. The first
        // heading has no list to close.
        if (permission.site != site) {
            html += (site.empty() ? "" : "</ul>") + std::string("<h2>") + Escaped(permission.site) + "</h2><ul>";
            site = permission.site;
        }
        html += "<li>" + Escaped(PermissionKindName(permission.kind)) + ": " +
                (permission.allowed ? "разрешено" : "запрещено") + "<a class=\"withdraw\" href=\"" +
                std::string(permissionsPageAddress) + "withdraw?site=" + QueryValue(permission.site) +
                "&amp;kind=" + QueryValue(permission.kind) + "&amp;key=" + QueryValue(key) + "\">Отозвать</a></li>";
    }
    return html + "</ul></body></html>";
}

} // namespace platform::web
