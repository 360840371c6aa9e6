#include "platform/web/FailedLoads.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/BrowserPageLoad.h"
#include "platform/web/LoadErrorPage.h"

#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* stateKey = "quorvi-failed-loads";
// On the history item of a load the engine blocked: the address asked for.
constexpr char const* blockedAddressKey = "quorvi-blocked-address";
constexpr std::string_view blank = "about:blank";

// The engine's limit for the connection it opens ahead of a load.
constexpr gint64 aheadConnectionLimit = 10 * G_USEC_PER_SEC;

struct FailedLoads {
    // The address the latest load started for, and when.
    std::string started;
    gint64 startedAt = 0;
    // The error page asked for, while it takes the failed load's place: the
    // failed load's end and the page's start are still to come.
    std::string errorPage;
    bool failedLoadEnds = false;
    bool errorPageStarts = false;
    // The address loaded once more after the engine dropped the connection
    // it had opened for it, until a load commits.
    std::string triedAgain;
    // While a load the engine blocked is reported: its blank page committed.
    bool reportingBlockedLoad = false;
};

FailedLoads& StateOf(WebKitWebView* view)
{
    return *static_cast<FailedLoads*>(g_object_get_data(G_OBJECT(view), stateKey));
}

std::string UriOf(WebKitWebView* view)
{
    char const* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

// The engine ends a load to a port it blocks by showing a blank page, with
// no load-failed. Its history item keeps the blank page's address, so the
// address asked for is kept on the item, for when it is gone back to.
void ReportBlockedLoad(WebKitWebView* view, FailedLoads& loads)
{
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    std::string asked = loads.started;
    if (asked == blank) {
        auto* kept = item ? static_cast<char const*>(g_object_get_data(G_OBJECT(item), blockedAddressKey)) : nullptr;
        if (!kept)
            return; // a blank page that was asked for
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
    gboolean handled = FALSE;
    // Before the page of that address committed, as far as the view's
    // listeners are concerned.
    loads.reportingBlockedLoad = true;
    g_signal_emit_by_name(view, "load-failed", WEBKIT_LOAD_STARTED, asked.c_str(), error.error(), &handled);
    loads.reportingBlockedLoad = false;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto& loads = *static_cast<FailedLoads*>(data);
    switch (event) {
    case WEBKIT_LOAD_STARTED: {
        std::string uri = UriOf(view);
        bool isErrorPage = std::exchange(loads.errorPageStarts, false) && uri == loads.errorPage;
        loads.failedLoadEnds = false;
        loads.started = uri;
        loads.startedAt = g_get_monotonic_time();
        if (uri != loads.triedAgain)
            loads.triedAgain.clear();
        if (isErrorPage)
            g_signal_stop_emission_by_name(view, "load-changed");
        break;
    }
    case WEBKIT_LOAD_COMMITTED:
        loads.triedAgain.clear();
        if (UriOf(view) == blank)
            ReportBlockedLoad(view, loads);
        break;
    case WEBKIT_LOAD_FINISHED:
        if (std::exchange(loads.failedLoadEnds, false))
            g_signal_stop_emission_by_name(view, "load-changed");
        break;
    default:
        break;
    }
}

// Before a load the engine opens a connection to the server ahead of it,
// which the load takes over even when the engine has just given up on it:
// after 10 s without the server taking it, or at once when it refused the
// server's certificate. The load then fails as cancelled (G_IO_ERROR, not
// the engine's own cancellation, which is a load given up for another).
// The first is a server that did not answer in time. The second is tried
// once more, as a load of its address (from the history too, where that
// drops the entries ahead), which then checks the certificate itself.
bool TriesAgain(WebKitWebView* view, FailedLoads& loads, std::string const& address, GError const* error,
                bool afterCommit, foundation::GErrorOut& timedOut)
{
    if (afterCommit || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return false;
    // A second short of the limit, for the time the start took to reach us.
    if (g_get_monotonic_time() - loads.startedAt >= aheadConnectionLimit - G_USEC_PER_SEC) {
        g_set_error_literal(timedOut.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Socket I/O timed out");
        return false;
    }
    if (loads.triedAgain == address)
        return false;
    loads.triedAgain = address;
    loads.failedLoadEnds = true;
    webkit_web_view_load_uri(view, address.c_str());
    return true;
}

} // namespace

void WatchFailedLoads(WebKitWebView* view)
{
    auto* loads = new FailedLoads;
    g_object_set_data_full(G_OBJECT(view), stateKey, loads,
                           [](gpointer data) { delete static_cast<FailedLoads*>(data); });
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), loads);
}

bool ShowErrorPageForFailedLoad(WebKitWebView* view, char const* failingUri, GError const* error, bool afterCommit)
{
    std::string address = failingUri ? failingUri : "";
    auto& loads = StateOf(view);
    foundation::GErrorOut timedOut;
    if (TriesAgain(view, loads, address, error, afterCommit, timedOut))
        return true;
    std::optional<BrowserPage> page = LoadErrorPage(address, timedOut ? timedOut.error() : error);
    if (!page)
        return false;
    // Shown from load-failed, the page takes the failed load's place in the
    // history: a new entry for a new address, the same one for a load from
    // the history or a reload. After a commit (of the failed page, or of the
    // engine's blank page for a blocked one) that page has its entry
    // already, which the error page takes rather than adding a second one
    // that Back would load again.
    bool const committed = afterCommit || loads.reportingBlockedLoad;
    LoadBrowserPage(view, BrowserPageHtml(*page), address,
                    committed ? BrowserPagePlace::CommittedPage : BrowserPagePlace::OwnLoad);
    loads.errorPage = address;
    loads.failedLoadEnds = true;
    loads.errorPageStarts = true;
    return true;
}

} // namespace platform::web
