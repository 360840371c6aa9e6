#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/web/PageQuestion.h"

#include <map>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;

namespace platform::web {

// HTTP authentication of the pages a view shows. Only the top page's own
// site may ask: the person is asked in the tab's PageQuestion for a user
// name and password, naming the site by its host (never by what its server
// says). A frame or a resource of any other site gets its request
// cancelled, with nothing shown. The answer is kept in memory for the rest
// of the run, so that the site's next requests do not ask again, and never
// written anywhere. Refused, the request goes on without a name and password
// (the page shows what the server says to that), and the page's further
// requests do so unasked. A question goes with its page, and its load with it.
class SiteAuthentication {
public:
    SiteAuthentication(WebKitWebView* view, PageQuestion& question);
    ~SiteAuthentication();
    SiteAuthentication(SiteAuthentication const&) = delete;
    SiteAuthentication& operator=(SiteAuthentication const&) = delete;

    // A new page committed, or the person asked for one: what the person
    // refused the page before is forgotten.
    void NewPage();

    // The engine's authenticate: whether the request is answered here
    // (asked of the person, or refused), or left to the engine.
    bool OnAuthenticate(WebKitAuthenticationRequest* request);

private:
    void OnCancelled(WebKitAuthenticationRequest* request);
    void OnAnswered(PageQuestion::Id id, std::optional<std::size_t> answer, std::vector<std::string> const& fields);

    WebKitWebView* _view; // lives as long as its element, which owns us
    PageQuestion& _question;
    std::map<PageQuestion::Id, foundation::GObjectPtr<WebKitAuthenticationRequest>> _asked;
    bool _refusedOnThisPage = false;
};

} // namespace platform::web
