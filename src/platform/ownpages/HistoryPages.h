#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::ownpages {

// Serves the history page (HistoryPage.h) to the views of `view`'s web
// context: made once, from the records, off the main loop. Its links that
// delete act only with the run's key, which only the page itself carries.
void ServeHistoryPages(WebKitWebView* view);

// Shows the history page in the view's tab, as the person asked (Ctrl+H).
void ShowHistory(WebKitWebView* view);

} // namespace platform::ownpages
