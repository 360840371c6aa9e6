#include "platform/web/WebProcessRecovery.h"

#include "platform/web/BrowserPageLoad.h"
#include "platform/web/PageUnload.h"
#include "platform/web/WebProcessErrorPage.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* recoveryKey = "quorvi-web-process-recovery";

// An end this soon after the page was brought back from the one before is
// not worth another try: the page itself most likely brings the process down.
constexpr gint64 retryWindowMicroseconds = 60 * G_USEC_PER_SEC;
// The main frame's decision comes just before its commit; what frames
// inside a page decide on in between is rarely more than a few.
constexpr size_t decisionsKept = 16;

// What a request for a page sent.
enum class Sent {
    Other,
    Post,
    // Our page that stands in for an answer to a POST.
    PostAnswerPage,
};

struct Recovery {
    // When the page was last brought back after an end.
    std::optional<gint64> lastRecovery;
    // The end the browser brings about, and what to do then.
    std::optional<std::function<void()>> expected;
    // Since the last commit, the address of each navigation decided on and
    // what its request sent, newest last. Frames inside the page are decided
    // on too, with no word of which frame: the committed address picks its
    // own out. Redirects are decided on again, so a POST answered by a
    // redirect ends as the GET that follows it.
    std::deque<std::pair<std::string, Sent>> decided;
    // Whether the page committed last answered a POST (a fresh form, or one
    // sent again by going back to it) or stands in for such an answer; how
    // many of our pages stand in for it, each a history entry of its own
    // after the answer's; and the page the form was sent from.
    bool answersPost = false;
    int pagesAfterAnswer = 0;
    std::string sentFrom;
};

Recovery& Of(gpointer data)
{
    return *static_cast<Recovery*>(data);
}

void Decided(Recovery& recovery, std::string address, Sent sent)
{
    if (recovery.decided.size() == decisionsKept)
        recovery.decided.pop_front();
    recovery.decided.emplace_back(std::move(address), sent);
}

gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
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
        Decided(Of(data), uri, method && std::strcmp(method, "POST") == 0 ? Sent::Post : Sent::Other);
    }
    return FALSE; // the page policy, or the engine, decides
}

std::string BackAddress(WebKitWebView* view)
{
    WebKitBackForwardListItem* back =
        webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(view));
    char const* uri = back ? webkit_back_forward_list_item_get_uri(back) : nullptr;
    return uri ? uri : "";
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto& recovery = Of(data);
    // A page loads in a process that was not asked to end.
    if (event == WEBKIT_LOAD_STARTED)
        recovery.expected.reset();
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    char const* uri = webkit_web_view_get_uri(view);
    std::string committed = uri ? uri : "";
    auto& decided = recovery.decided;
    auto found =
        std::find_if(decided.rbegin(), decided.rend(), [&](auto const& entry) { return entry.first == committed; });
    Sent sent = found == decided.rend() ? Sent::Other : found->second;
    decided.clear();
    recovery.answersPost = sent != Sent::Other;
    if (sent == Sent::Post) {
        recovery.pagesAfterAnswer = 0;
        recovery.sentFrom = BackAddress(view);
    } else if (sent == Sent::PostAnswerPage) {
        ++recovery.pagesAfterAnswer;
    }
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

// Brings the page at `address` back after its process ended by itself.
void Recover(WebKitWebView* view, Recovery& recovery, std::string const& address)
{
    gint64 now = g_get_monotonic_time();
    bool endedRecently = recovery.lastRecovery && now - *recovery.lastRecovery < retryWindowMicroseconds;
    recovery.lastRecovery = now;
    if (recovery.answersPost && !address.empty()) {
        std::string page = PostAnswerPage(address, recovery.pagesAfterAnswer + 1, recovery.sentFrom);
        // The page committed in its place still stands for the answer: if
        // this process ends too, nothing is sent either.
        Decided(recovery, address, Sent::PostAnswerPage);
        LoadBrowserPage(view, page, address, BrowserPagePlace::OwnLoad);
        return;
    }
    if (!endedRecently || address.empty()) {
        LoadAgain(view);
        return;
    }
    LoadBrowserPage(view, RepeatedEndPage(address), address, BrowserPagePlace::OwnLoad);
}

void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data)
{
    auto& recovery = Of(data);
    if (recovery.expected) {
        if (auto then = *std::exchange(recovery.expected, std::nullopt))
            then();
        return;
    }
    // Read now: after a crash, the view forgets its address once this signal is over.
    char const* uri = webkit_web_view_get_uri(view);
    std::string address = uri ? uri : "";
    // Many tabs may have shared the process: only the one in sight comes
    // back at once, the others when they are shown.
    if (RecoverWhenShown(view, [view, &recovery, address] { Recover(view, recovery, address); }))
        return;
    Recover(view, recovery, address);
}

} // namespace

void RecoverFromWebProcessEnds(WebKitWebView* view)
{
    auto* recovery = new Recovery;
    g_object_set_data_full(G_OBJECT(view), recoveryKey, recovery,
                           [](gpointer data) { delete static_cast<Recovery*>(data); });
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), recovery);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), recovery);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), recovery);
}

void ExpectWebProcessEnd(WebKitWebView* view, std::function<void()> then)
{
    if (auto* recovery = static_cast<Recovery*>(g_object_get_data(G_OBJECT(view), recoveryKey)))
        recovery->expected = std::move(then);
}

bool AnswersPost(WebKitWebView* view)
{
    auto* recovery = static_cast<Recovery*>(g_object_get_data(G_OBJECT(view), recoveryKey));
    return recovery && recovery->answersPost;
}

} // namespace platform::web
