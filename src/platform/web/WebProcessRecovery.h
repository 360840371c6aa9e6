#pragma once

#include <functional>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Keeps `view` going when its web content process ends (a crash, a kill,
// running out of memory): the page is loaded again in a fresh process, at
// once while the view is in sight, otherwise when it is shown (PageUnload.h:
// the tabs that shared the process do not all load at once); if the process
// ends again within a minute of that, the view shows a short error page
// naming the address instead of trying once more. A page that answered a
// form sent with POST is never loaded again, which would send the form
// again: the view says so, and how to send it or go back without. Other
// views are not touched. This is the view's one handler of the end:
// an end the browser brings about itself is told to it beforehand
// (ExpectWebProcessEnd). Lives as long as the view.
void RecoverFromWebProcessEnds(WebKitWebView* view);

// The next end of the web process of `view` is the browser's own doing, no
// crash: `then`, if any, runs in place of the recovery. Holds until that end
// comes, or until the view starts loading a page (in a new process).
void ExpectWebProcessEnd(WebKitWebView* view, std::function<void()> then = {});

// Whether the page `view` committed last answered a form sent with POST, or
// stands in for such an answer: loading it again would send the form again.
bool AnswersPost(WebKitWebView* view);

} // namespace platform::web
