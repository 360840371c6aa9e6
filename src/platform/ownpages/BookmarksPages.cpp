#include "platform/ownpages/BookmarksPages.h"

#include "platform/foundation/GObjectPtr.h"
#include "platform/ownpages/BookmarksPage.h"
#include "platform/ownpages/OwnPageResponse.h"
#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

#include <webkit/webkit.h>

namespace platform::ownpages {
namespace {

// How many bookmarks the page lists at most.
constexpr int listedBookmarks = 5000;

} // namespace

bool ServeBookmarksPage(WebKitURISchemeRequest* request)
{
    char const* uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri || !IsBookmarksPage(uri))
        return false;
    std::optional<BookmarksRequest> asked = ReadBookmarksRequest(uri);
    if (!asked)
        return false; // the history's handler refuses what it does not know
    records::Store& store = records::Store::Browser();
    // The store does its work in order: the list comes after the deletion.
    if (asked->act == BookmarksRequest::Act::Delete && asked->key == OwnPagesKey())
        store.DeleteBookmark(asked->bookmark);
    store.ListBookmarks(asked->search, listedBookmarks,
                        [held = foundation::GObjectPtr<WebKitURISchemeRequest>::Ref(request),
                         search = asked->search](std::vector<records::Bookmark> found) {
                            FinishOwnPage(held.get(), BookmarksPageHtml(found, search, OwnPagesKey()));
                        });
    return true;
}

void ShowBookmarks(WebKitWebView* view)
{
    if (web::Tab* tab = web::Tab::Of(view))
        tab->Load(foundation::Uri(bookmarksPageAddress));
}

} // namespace platform::ownpages
