#include "platform/web/FailedLoads.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/BrowserPageLoad.h"
#include "platform/web/LoadErrorPage.h"

#include <webkit/webkit.h>

#include <optional>
#include <string_view>
#include <utility>

namespace platform::web {
namespace {

// On the history item of a load the engine blocked: the address asked for.
constexpr char const* blockedAddressKey = "quorvi-blocked-address";
constexpr std::string_view blank = "about:blank";

// The engine's limit for the connection it opens ahead of a load.
constexpr gint64 aheadConnectionLimit = 10 * G_USEC_PER_SEC;

std::string UriOf(WebKitWebView* view)
{
    char const* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

} // namespace

bool FailedLoads::PassOn(int event)
{
    switch (event) {
    case WEBKIT_LOAD_STARTED: {
        std::string uri = UriOf(_view);
        bool isErrorPage = std::exchange(_errorPageStarts, false) && uri == _errorPage;
        _failedLoadEnds = false;
        _started = uri;
        _startedAt = g_get_monotonic_time();
        if (uri != _triedAgain)
            _triedAgain.clear();
        return !isErrorPage;
    }
    case WEBKIT_LOAD_COMMITTED:
        _triedAgain.clear();
        return true;
    case WEBKIT_LOAD_FINISHED:
        return !std::exchange(_failedLoadEnds, false);
    default:
        return true;
    }
}

// The engine ends a load to a port it blocks by showing a blank page, with
// no load-failed. Its history item keeps the blank page's address, so the
// address asked for is kept on the item, for when it is gone back to.
bool FailedLoads::ShowsBlockedLoad()
{
    if (UriOf(_view) != blank)
        return false;
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(_view));
    std::string asked = _started;
    if (asked == blank) {
        auto* kept = item ? static_cast<char const*>(g_object_get_data(G_OBJECT(item), blockedAddressKey)) : nullptr;
        if (!kept)
            return false; // a blank page that was asked for
        asked = kept;
    }
    if (item)
        g_object_set_data_full(G_OBJECT(item), blockedAddressKey, g_strdup(asked.c_str()), g_free);

    foundation::GUriPtr uri(g_uri_parse(asked.c_str(), G_URI_FLAGS_NONE, nullptr));
    foundation::GErrorOut error;
    if (uri && g_uri_get_port(uri.get()) != -1)
        g_set_error_literal(error.get(), WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT,
                            "Not allowed to use restricted network port");
    else
        g_set_error_literal(error.get(), WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI,
                            "The URL can't be shown");
    // The blank page committed has its entry, which the error page takes.
    ShowErrorPage(asked.c_str(), error.error(), true);
    return true;
}

// Before a load the engine opens a connection to the server ahead of it,
// which the load takes over even when the engine has just given up on it:
// after 10 s without the server taking it, or at once when it refused the
// server's certificate. The load then fails as cancelled (G_IO_ERROR, not
// the engine's own cancellation, which is a load given up for another).
// The first is a server that did not answer in time. The second is tried
// once more, as a load of its address (from the history too, where that
// drops the entries ahead), which then checks the certificate itself.
bool FailedLoads::TriesAgain(std::string const& address, GError const* error, bool afterCommit, GError** timedOut)
{
    if (afterCommit || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return false;
    // A second short of the limit, for the time the start took to reach us.
    if (g_get_monotonic_time() - _startedAt >= aheadConnectionLimit - G_USEC_PER_SEC) {
        g_set_error_literal(timedOut, G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Socket I/O timed out");
        return false;
    }
    if (_triedAgain == address)
        return false;
    _triedAgain = address;
    _failedLoadEnds = true;
    webkit_web_view_load_uri(_view, address.c_str());
    return true;
}

bool FailedLoads::ShowErrorPage(char const* failingUri, GError const* error, bool afterCommit)
{
    std::string address = failingUri ? failingUri : "";
    foundation::GErrorOut timedOut;
    if (TriesAgain(address, error, afterCommit, timedOut.get()))
        return true;
    std::optional<BrowserPage> page = LoadErrorPage(address, timedOut ? timedOut.error() : error);
    if (!page)
        return false;
    // Shown from load-failed, the page takes the failed load's place in the
    // history: a new entry for a new address, the same one for a load from
    // the history or a reload. After a commit that page has its entry
    // already, which the error page takes rather than adding a second one
    // that Back would load again.
    LoadBrowserPage(_view, BrowserPageHtml(*page), address,
                    afterCommit ? BrowserPagePlace::CommittedPage : BrowserPagePlace::OwnLoad);
    _errorPage = address;
    _failedLoadEnds = true;
    _errorPageStarts = true;
    return true;
}

} // namespace platform::web
