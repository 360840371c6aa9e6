#include "platform/web/WebProcessRecovery.h"

#include "platform/web/BrowserPageLoad.h"
#include "platform/web/WebProcessErrorPage.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <cstring>

namespace platform::web {
namespace {

// An end this soon after the page was brought back from the one before is
// not worth another try: the page itself most likely brings the process down.
constexpr gint64 retryWindowMicroseconds = 60 * G_USEC_PER_SEC;
// The main frame's decision comes just before its commit; what frames
// inside a page decide on in between is rarely more than a few.
constexpr size_t decisionsKept = 16;

std::string BackAddress(WebKitWebView* view)
{
    WebKitBackForwardListItem* back =
        webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view));
    char const* uri = back ? webkit_back_forward_list_item_get_uri(back) : nullptr;
    return uri ? uri : "";
}

// Loads the page of the current history entry again, in a new process.
// Not with a reload: after a crash, the engine's reload of a page that
// others opened, or that opened others, can wait for good on a process of
// theirs that has ended since; going to the entry starts afresh.
void LoadAgain(WebKitWebView* view)
{
    WebKitBackForwardListItem* current =
        webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view));
    if (current)
        webkit_web_view_go_to_back_forward_list_item(view, current);
    else
        webkit_web_view_reload(view);
}

} // namespace

void WebProcessRecovery::Remember(std::string address, Sent sent)
{
    if (_decided.size() == decisionsKept)
        _decided.pop_front();
    _decided.emplace_back(std::move(address), sent);
}

void WebProcessRecovery::Decided(WebKitPolicyDecision* decision, int type)
{
    WebKitURIRequest* request = nullptr;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        request =
            webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
    } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // The main frame's own response has the last word on its request.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (webkit_response_policy_decision_is_main_frame_main_resource(response))
            request = webkit_response_policy_decision_get_request(response);
    }
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri) {
        char const* method = webkit_uri_request_get_http_method(request);
        Remember(uri, method && std::strcmp(method, "POST") == 0 ? Sent::Post : Sent::Other);
    }
}

void WebProcessRecovery::OnLoadChanged(int event)
{
    // A page loads in a process that was not asked to end.
    if (event == WEBKIT_LOAD_STARTED)
        _expected.reset();
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    char const* uri = webkit_web_view_get_uri(_view);
    std::string committed = uri ? uri : "";
    auto found =
        std::find_if(_decided.rbegin(), _decided.rend(), [&](auto const& entry) { return entry.first == committed; });
    Sent sent = found == _decided.rend() ? Sent::Other : found->second;
    _decided.clear();
    _answersPost = sent == Sent::Post || sent == Sent::PostAnswerPage;
    _showsOwnPage = sent == Sent::OwnPage;
    if (sent == Sent::Post) {
        _pagesAfterAnswer = 0;
        _sentFrom = BackAddress(_view);
    } else if (sent == Sent::PostAnswerPage) {
        ++_pagesAfterAnswer;
    }
}

bool WebProcessRecovery::TakeExpectedEnd()
{
    if (!_expected)
        return false;
    if (auto then = *std::exchange(_expected, std::nullopt))
        then();
    return true;
}

void WebProcessRecovery::ExpectEnd(std::function<void()> then)
{
    _expected = std::move(then);
}

void WebProcessRecovery::Recover(std::string const& address)
{
    gint64 now = g_get_monotonic_time();
    bool endedRecently = _lastRecovery && now - *_lastRecovery < retryWindowMicroseconds;
    _lastRecovery = now;
    if (_answersPost && !address.empty()) {
        std::string page = PostAnswerPage(address, _pagesAfterAnswer + 1, _sentFrom);
        // The page committed in its place still stands for the answer: if
        // this process ends too, nothing is sent either.
        Remember(address, Sent::PostAnswerPage);
        LoadBrowserPage(_view, page, address, BrowserPagePlace::OwnLoad);
        return;
    }
    if (!endedRecently || address.empty()) {
        LoadAgain(_view);
        return;
    }
    Remember(address, Sent::OwnPage);
    LoadBrowserPage(_view, RepeatedEndPage(address), address, BrowserPagePlace::OwnLoad);
}

} // namespace platform::web
