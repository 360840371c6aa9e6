#pragma once

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::ownpages {

// Answers a request for the bookmarks page (BookmarksPage.h), made from
// the records off the main loop; false for any other address. Deleting
// acts only with the run's key.
bool ServeBookmarksPage(WebKitURISchemeRequest* request);

// Shows the bookmarks page in the view's tab (Ctrl+Shift+O).
void ShowBookmarks(WebKitWebView* view);

} // namespace platform::ownpages
