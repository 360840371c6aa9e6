#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;

namespace platform::web {

// Keeps a tab going when its web content process ends (a crash, a kill,
// running out of memory): the page is loaded again in a fresh process; if
// the process ends again within a minute of that, the tab shows a short
// error page naming the address instead of trying once more. A page that
// answered a form sent with POST is never loaded again, which would send
// the form again: the tab says so, and how to send it or go back without.
// An end the browser brings about itself is told beforehand (ExpectEnd).
class WebProcessRecovery {
public:
    explicit WebProcessRecovery(WebKitWebView* view) : _view(view) {}

    // What the tab hears of the engine: each navigation decided on that
    // the page policy let through, each load event, and the end of the
    // process.
    void Decided(WebKitPolicyDecision* decision, int type); // a WebKitPolicyDecisionType
    void OnLoadChanged(int event);                          // a WebKitLoadEvent
    // Whether the end was the browser's own doing (ExpectEnd), whose
    // `then` has run; otherwise the end is a crash, to Recover from.
    bool TakeExpectedEnd();

    // The next end of the process is the browser's own doing, no crash:
    // `then`, if any, runs in place of the recovery. Holds until that end
    // comes, or until the tab starts loading a page (in a new process).
    void ExpectEnd(std::function<void()> then = {});

    // Brings the page at `address` back after its process ended by itself.
    void Recover(std::string const& address);

    // Whether the page committed last answered a form sent with POST, or
    // stands in for such an answer: loading it again would send the form
    // again.
    bool AnswersPost() const { return _answersPost; }
    // Whether the page committed last is the browser's own page for a
    // process that keeps ending.
    bool ShowsOwnPage() const { return _showsOwnPage; }

private:
    // What a request for a page sent.
    enum class Sent {
        Other,
        Post,
        // Our page that stands in for an answer to a POST.
        PostAnswerPage,
        // Our page for a process that keeps ending.
        OwnPage,
    };

    void Remember(std::string address, Sent sent);

    WebKitWebView* _view; // owns us, through its tab
    // When the page was last brought back after an end.
    std::optional<long long> _lastRecovery;
    // The end the browser brings about, and what to do then.
    std::optional<std::function<void()>> _expected;
    // Since the last commit, the address of each navigation decided on and
    // what its request sent, newest last. Frames inside the page are decided
    // on too, with no word of which frame: the committed address picks its
    // own out. Redirects are decided on again, so a POST answered by a
    // redirect ends as the GET that follows it.
    std::deque<std::pair<std::string, Sent>> _decided;
    // Whether the page committed last answered a POST (a fresh form, or one
    // sent again by going back to it) or stands in for such an answer; how
    // many of our pages stand in for it, each a history entry of its own
    // after the answer's; and the page the form was sent from.
    bool _answersPost = false;
    bool _showsOwnPage = false;
    int _pagesAfterAnswer = 0;
    std::string _sentFrom;
};

} // namespace platform::web
