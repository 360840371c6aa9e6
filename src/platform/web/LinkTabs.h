#pragma once

#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;

namespace platform::web {

// Links the person opens in a tab of their own, beside the page's tab.
enum class LinkTabOpening { None, InBackground, InFront };

// What a click on a link does: the middle button or Ctrl opens it in a tab
// behind the current one, with Shift as well in front; any other click, or
// one that is not the person's (a page's synthetic event), is the page's.
LinkTabOpening LinkClickOpening(unsigned button, bool control, bool shift, bool byPerson);

struct LinkTabRequest {
    std::string uri;
    bool inFront = false;
};

// A person's middle or Ctrl click on an http or https link, from the
// engine's navigation (or new-window) decision: the decision is ignored
// here, and the link is to be opened in a new tab. Otherwise nothing.
std::optional<LinkTabRequest> TakeLinkClick(WebKitPolicyDecision* decision, int type); // a WebKitPolicyDecisionType

// Adds «Открыть ссылку в новой вкладке» after the menu's "open link" for
// an http or https link under the pointer; `open` gets the link's address
// when the person chooses it.
void OfferLinkInNewTab(WebKitContextMenu* menu, WebKitHitTestResult* hit, std::function<void(std::string const&)> open);

} // namespace platform::web
