#include "platform/web/PagePolicy.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/Uri.h"
#include "platform/web/OwnPageScheme.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <array>

namespace platform::web {
namespace {

bool IsAttachment(WebKitURIResponse* response)
{
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    char* disposition = nullptr;
    if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
        return false;
    foundation::GCharPtr owned(disposition);
    return g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// The only addresses a tab shows at a page's request.
bool IsHttpOrHttps(char const* uri)
{
    return uri && foundation::Uri::HasHttpScheme(uri);
}

// The tab's own page, when the view cannot show it, becomes a download of
// the response in hand (see ViewDownloads.cpp). What a frame inside the page
// cannot show is dropped: a hidden frame must not put files in the folder.
// A page the tab would show from another scheme (a blob: or data: address
// the page made) is dropped too; as a download it goes on. Whatever is let
// through stays undecided here.
bool DecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        if (IsHttpOrHttps(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))))
            return false;
        webkit_policy_decision_ignore(decision);
        return true;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return false;
    auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
    bool mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(responseDecision);
    if (webkit_response_policy_decision_is_mime_type_supported(responseDecision) && !IsAttachment(response)) {
        char const* uri = webkit_uri_response_get_uri(response);
        if (!mainFrame || IsHttpOrHttps(uri) || (uri && IsOwnPageAddress(uri)))
            return false;
        webkit_policy_decision_ignore(decision);
        return true;
    }
    if (mainFrame)
        webkit_policy_decision_download(decision);
    else
        webkit_policy_decision_ignore(decision);
    return true;
}

// Entries that open new windows have no place here: a tab is one view.
bool IsOffered(WebKitContextMenuAction action)
{
    static constexpr std::array withheld{
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,  WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
    };
    return std::find(withheld.begin(), withheld.end(), action) == withheld.end();
}

} // namespace

bool DecidePagePolicy(WebKitPolicyDecision* decision, int type)
{
    return DecidePolicy(decision, WebKitPolicyDecisionType(type));
}

void KeepOfferedMenuItems(WebKitContextMenu* menu)
{
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        if (!IsOffered(webkit_context_menu_item_get_stock_action(item)))
            webkit_context_menu_remove(menu, item);
    }
}

bool MayOpenAtPageRequest(char const* uri)
{
    return IsHttpOrHttps(uri);
}

} // namespace platform::web
