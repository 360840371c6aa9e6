#pragma once

typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitContextMenu WebKitContextMenu;

namespace platform::web {

// What a page may do beyond showing itself, the same for every tab.

// Which responses a tab shows and which become downloads, and which
// windows a page may ask for: true when decided here; what is let through
// stays undecided, for the engine.
bool DecidePagePolicy(WebKitPolicyDecision* decision, int type); // a WebKitPolicyDecisionType

// Takes out of the context menu what opens new windows, or the inspector.
void KeepOfferedMenuItems(WebKitContextMenu* menu);

// The only addresses a tab shows at a page's request: http and https.
bool MayOpenAtPageRequest(char const* uri);

} // namespace platform::web
