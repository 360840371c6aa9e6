#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/web/PageQuestion.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPermissionRequest WebKitPermissionRequest;

namespace platform::web {

// A page's requests for the camera, the microphone, the screen, the
// location and notifications. The person's answer for the page's site
// (the origin of the tab's page) and the kind is looked up in the records
// first; unanswered, the site is asked in the tab's PageQuestion
// («Разрешить», «Запретить»), and the answer is remembered there. A
// question that goes with its page refuses and is not remembered. Every
// other request is refused without a question.
class SitePermissions {
public:
    SitePermissions(WebKitWebView* view, PageQuestion& question);
    ~SitePermissions();
    SitePermissions(SitePermissions const&) = delete;
    SitePermissions& operator=(SitePermissions const&) = delete;

    // Always handles it: now, or once the records or the person answer.
    void OnPermissionRequest(WebKitPermissionRequest* request);
    // A new page committed: what the one before asked is refused.
    void NewPage();

private:
    struct Pending {
        foundation::GObjectPtr<WebKitPermissionRequest> request;
        std::string site;
        std::vector<std::string> kinds;
        PageQuestion::Id asked = 0;
    };

    void OnRemembered(unsigned id, std::optional<bool> allowed);
    void OnAnswered(unsigned id, std::optional<std::size_t> answer);
    void Settle(unsigned id, bool allow);

    WebKitWebView* _view; // lives as long as its element, which owns us
    PageQuestion& _question;
    std::map<unsigned, Pending> _pending;
    unsigned _lastId = 0;
    // The records' answers come back only while we are here.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace platform::web
