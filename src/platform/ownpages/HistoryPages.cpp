/*
 * Routes the requests for the browser's own pages and serves the history and the permissions among
 * them. ServeHistoryPages registers OnRequest for the scheme; OnRequest offers each request to the
 * bookmarks, the downloads and the permissions, and takes what is left as history or answers with
 * an error. Changes go to the records store before the listing is asked for, and the store's
 * callback finishes the request, kept alive by a counted reference.
 */
#include "platform/ownpages/HistoryPages.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/ownpages/BookmarksPages.h"
#include "platform/ownpages/DownloadsPages.h"
#include "platform/ownpages/HistoryPage.h"
#include "platform/ownpages/OwnPageResponse.h"
#include "platform/ownpages/PermissionsPage.h"
#include "platform/records/RecordsStore.h"
#include "platform/web/NotificationPermissions.h"
#include "platform/web/OwnPageScheme.h"
#include "platform/web/SitePermissionTexts.h"
#include "platform/web/Tab.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <string>
#include <utility>

namespace platform::ownpages {
namespace {

using foundation::GObjectPtr;

// How many visits the page lists at most.
constexpr int listedVisits = 1000;

// The permissions page (PermissionsPage.h), from the same records.
void OnPermissionsRequest(WebKitURISchemeRequest* request, PermissionsRequest const& asked)
{
    records::Store& store = records::Store::Browser();
    // Without the right key nothing is withdrawn, and the page is only listed.
    if (asked.key == OwnPagesKey() && asked.act == PermissionsRequest::Act::Withdraw) {
        store.ForgetPermission(asked.site, asked.kind);
        // Notifications have a second listener besides the records: it is told that the site has
        // no answer any more.
        if (asked.kind == web::permission::notifications)
            web::NotificationPermissionChanged(asked.site, std::nullopt);
    }
    store.ListPermissions(
        [held = GObjectPtr<WebKitURISchemeRequest>::Ref(request)](std::vector<records::SitePermission> found) {
            FinishOwnPage(held.get(), PermissionsPageHtml(found, OwnPagesKey()));
        });
}

void OnRequest(WebKitURISchemeRequest* request, gpointer)
{
    // True means the request is taken, even if its answer comes later, so nothing below may finish
    // it again.
    if (ServeBookmarksPage(request) || ServeDownloadsPage(request))
        return;
    if (auto permissions = ReadPermissionsRequest(webkit_uri_scheme_request_get_uri(request))) {
        OnPermissionsRequest(request, *permissions);
        return;
    }
    std::optional<HistoryRequest> asked = ReadHistoryRequest(webkit_uri_scheme_request_get_uri(request));
    if (!asked) {
        foundation::GErrorOut error;
        // WebKit does not take the error over; the holder keeps it until the return.
        g_set_error_literal(error.get(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page of the browser's");
        webkit_uri_scheme_request_finish_error(request, *error.get());
        return;
    }
    records::Store& store = records::Store::Browser();
    // The store does its work in order: the list comes after the deletion.
    bool ours = asked->key == OwnPagesKey();
    if (ours && asked->act == HistoryRequest::Act::DeleteVisit)
        store.DeleteVisit(asked->visit);
    if (ours && asked->act == HistoryRequest::Act::ClearAll)
        store.ClearHistory();
    // After clearing, an old search would make the page say that nothing was found, instead of
    // that the history is empty.
    std::string search = asked->act == HistoryRequest::Act::ClearAll ? "" : asked->search;
    // The search is captured as well, since the page repeats it in its field and in the links that
    // delete.
    store.ListVisits(
        search, listedVisits,
        [held = GObjectPtr<WebKitURISchemeRequest>::Ref(request), search](std::vector<records::Visit> found) {
            FinishOwnPage(held.get(), HistoryPageHtml(found, search, OwnPagesKey()));
        });
}

} // namespace

void ServeHistoryPages(WebKitWebView* view)
{
    // WebKit takes a scheme once per context, so only the first call registers, in the context of
    // that call's view.
    static bool served = false;
    if (served)
        return;
    served = true;
    WebKitWebContext* context = webkit_web_view_get_context(view);
    webkit_web_context_register_uri_scheme(context, web::ownPageScheme, &OnRequest, nullptr, nullptr);
    // No page of another origin reaches into it.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    if (!webkit_security_manager_uri_scheme_is_no_access(security, web::ownPageScheme))
        webkit_security_manager_register_uri_scheme_as_no_access(security, web::ownPageScheme);
}

// Does nothing for a view that belongs to no tab.
void ShowHistory(WebKitWebView* view)
{
    if (web::Tab* tab = web::Tab::Of(view))
        tab->Load(foundation::Uri(historyPageAddress));
}

} // namespace platform::ownpages
