#pragma once

// How the browser's own pages (BrowserPage.h, WebProcessErrorPage.h) are
// shown in a web view, in place of a page that could not be shown.

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Where a browser page goes in the view's history.
enum class BrowserPagePlace {
    // Where the engine puts a load of its own: in the entry of a load that
    // failed before its page committed (a new one for a new address, the
    // same for a reload or a load from the history), or else after the
    // entry the view is on. The page's document has an opaque origin of its
    // own, which no other document shares.
    OwnLoad,
    // In the entry of the page that committed last, which it replaces. The
    // engine keeps that entry only for a document at the entry's own
    // address, whose origin the page then has: an opaque one for the
    // engine's blank page, the site's own for a page of it cut short (which
    // that site could have shown at that address anyway).
    CommittedPage,
};

// Shows `html`, a page of the browser's own, in `view` as the page of
// `address`, which the view goes on reporting as its address (F5 loads the
// address again). A page that opened the view (window.open) loses its hold
// on it: the view has no opener from then on.
void LoadBrowserPage(WebKitWebView* view, std::string const& html, std::string const& address, BrowserPagePlace place);

} // namespace platform::web
