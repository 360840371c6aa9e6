#include "platform/web/BrowserPageLoad.h"

#include "platform/web/OwnPageScheme.h"

#include <webkit/webkit.h>

namespace platform::web {
namespace {

// The base address of a browser page's document, while the view reports
// the address the page speaks of. Its scheme is one whose documents the
// engine lets reach no other document: each has an opaque origin.
constexpr char const* pageBase = "quorvi-page://browser/";

void RegisterPageScheme(WebKitWebView* view)
{
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(webkit_web_view_get_context(view));
    if (!webkit_security_manager_uri_scheme_is_no_access(security, ownPageScheme))
        webkit_security_manager_register_uri_scheme_as_no_access(security, ownPageScheme);
}

// A page that opened the view (window.open) keeps a handle on it, and a
// blank document in the view (the engine's page for a blocked port) would
// take that page's origin. The view forgets its opener for good before the
// browser page comes, in a script world of the browser's own, which no
// page's script can reach.
void ForgetOpener(WebKitWebView* view)
{
    webkit_web_view_evaluate_javascript(view, "window.opener = null; null", -1, "quorvi-browser-page", nullptr, nullptr,
                                        nullptr, nullptr);
}

std::string CommittedEntryAddress(WebKitWebView* view)
{
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    char const* uri = item ? webkit_back_forward_list_item_get_uri(item) : webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

} // namespace

void LoadBrowserPage(WebKitWebView* view, std::string const& html, std::string const& address, BrowserPagePlace place)
{
    RegisterPageScheme(view);
    ForgetOpener(view);
    // The engine keeps a committed page's entry only for a load based at
    // that entry's own address.
    std::string base = place == BrowserPagePlace::CommittedPage ? CommittedEntryAddress(view) : pageBase;
    webkit_web_view_load_alternate_html(view, html.c_str(), address.c_str(), base.c_str());
}

} // namespace platform::web
