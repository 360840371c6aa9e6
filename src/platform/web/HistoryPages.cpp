/*
 * Answers quorvi-page requests from the browser's records. ServeHistoryPages registers OnRequest,
 * which tries the address as a permissions page, then as a history page, and otherwise fails the
 * request. A change to the records needs the key of this run, which the pages built here carry in
 * their links; without it the change is skipped but the list is still shown. The answer is sent by
 * Finish from the store's callback.
 */
#include "platform/web/HistoryPages.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/records/RecordsStore.h"
#include "platform/web/HistoryPage.h"
#include "platform/web/NotificationPermissions.h"
#include "platform/web/PermissionsPage.h"
#include "platform/web/SitePermissionTexts.h"
#include "platform/web/Tab.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <string>
#include <utility>

namespace platform::web {
namespace {

using foundation::GObjectPtr;

// How many visits the page lists at most.
constexpr int listedVisits = 1000;

// One random value, made at first use and kept until the process ends. A link kept from an earlier
// run has another key, so opening it again only lists.
std::string const& RunKey()
{
    static std::string const key = [] {
        foundation::GCharPtr made(g_uuid_string_random());
        return std::string(made.get());
    }();
    return key;
}

void Finish(WebKitURISchemeRequest* request, std::string const& html)
{
    // g_bytes_new copies the text, so the response does not depend on html after this function
    // returns.
    foundation::GBytesPtr bytes(g_bytes_new(html.data(), html.size()));
    auto stream = GObjectPtr<GInputStream>::Adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = GObjectPtr<WebKitURISchemeResponse>::Adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(html.size())));
    webkit_uri_scheme_response_set_content_type(response.get(), "text/html; charset=utf-8");
    // No page may frame it, to have its links clicked unseen: a document's
    // own policy cannot say so, its response's can.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", "frame-ancestors 'none'");
    soup_message_headers_append(headers, "X-Frame-Options", "DENY");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes them
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The permissions page (PermissionsPage.h), from the same records.
void OnPermissionsRequest(WebKitURISchemeRequest* request, PermissionsRequest const& asked)
{
    records::Store& store = records::Store::Browser();
    if (asked.key == RunKey() && asked.act == PermissionsRequest::Act::Withdraw) {
        store.ForgetPermission(asked.site, asked.kind);
        // For notifications, dropping the record is not enough: the change is also announced, with
        // nullopt since no answer is stored any more.
        if (asked.kind == permission::notifications)
            NotificationPermissionChanged(asked.site, std::nullopt);
    }
    store.ListPermissions(
        [held = GObjectPtr<WebKitURISchemeRequest>::Ref(request)](std::vector<records::SitePermission> found) {
            Finish(held.get(), PermissionsPageHtml(found, RunKey()));
        });
}

void OnRequest(WebKitURISchemeRequest* request, gpointer)
{
    if (auto permissions = ReadPermissionsRequest(webkit_uri_scheme_request_get_uri(request))) {
        OnPermissionsRequest(request, *permissions);
        return;
    }
    std::optional<HistoryRequest> asked = ReadHistoryRequest(webkit_uri_scheme_request_get_uri(request));
    // Every request has to be finished in some way, or the load would stay pending; an unknown
    // address ends with an error.
    if (!asked) {
        foundation::GErrorOut error;
        g_set_error_literal(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page of the browser's");
        webkit_uri_scheme_request_finish_error(request, *error.get());
        return;
    }
    records::Store& store = records::Store::Browser();
    // The store does its work in order: the list comes after the deletion.
    bool ours = asked->key == RunKey();
    if (ours && asked->act == HistoryRequest::Act::DeleteVisit)
        store.DeleteVisit(asked->visit);
    if (ours && asked->act == HistoryRequest::Act::ClearAll)
        store.ClearHistory();
    // Clearing drops the search, so the page after it shows the whole history and an empty field.
    std::string search = asked->act == HistoryRequest::Act::ClearAll ? "" : asked->search;
    // The search goes into the callback as well, because the page repeats it in its field and in
    // its delete links.
    store.ListVisits(
        search, listedVisits,
        [held = GObjectPtr<WebKitURISchemeRequest>::Ref(request), search](std::vector<records::Visit> found) {
            Finish(held.get(), HistoryPageHtml(found, search, RunKey()));
        });
}

} // namespace

void ServeHistoryPages(WebKitWebView* view)
{
    // Registration happens once per process, in the context of the first view passed; later calls
    // return at once, so views meant to show these pages have to share that context.
    static bool served = false;
    if (served)
        return;
    served = true;
    WebKitWebContext* context = webkit_web_view_get_context(view);
    webkit_web_context_register_uri_scheme(context, "quorvi-page", &OnRequest, nullptr, nullptr);
    // No page of another origin reaches into it.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    if (!webkit_security_manager_uri_scheme_is_no_access(security, "quorvi-page"))
        webkit_security_manager_register_uri_scheme_as_no_access(security, "quorvi-page");
}

void ShowHistory(WebKitWebView* view)
{
    // Does nothing for a view that has no tab.
    if (Tab* tab = Tab::Of(view))
        tab->Load(foundation::Uri(historyPageAddress));
}

} // namespace platform::web
