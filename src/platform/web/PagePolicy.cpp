#include "platform/web/PagePolicy.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/Uri.h"
#include "platform/ui/WebViewImpl.h"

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
// through stays undecided here, for the handlers after this one.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        if (IsHttpOrHttps(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
    bool mainFrame = webkit_response_policy_decision_is_main_frame_main_resource(responseDecision);
    if (webkit_response_policy_decision_is_mime_type_supported(responseDecision) && !IsAttachment(response)) {
        if (!mainFrame || IsHttpOrHttps(webkit_uri_response_get_uri(response)))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (mainFrame)
        webkit_policy_decision_download(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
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

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer)
{
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        if (!IsOffered(webkit_context_menu_item_get_stock_action(item)))
            webkit_context_menu_remove(menu, item);
    }
    return FALSE;
}

// A window the page opens (the engine already let the page open it) is a
// new view related to this one, in which the engine itself loads the
// address. Anything but an http or https address opens nothing.
GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer)
{
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    WebViewImpl* impl = WebViewImpl::Of(view);
    if (!impl || !IsHttpOrHttps(uri))
        return nullptr;
    return impl->OpenNewWindow(uri);
}

gboolean OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer)
{
    WebViewImpl* impl = WebViewImpl::Of(view);
    return impl && impl->AnswerUnseen(dialog);
}

// Handled here means not printed: the print dialog opens only for a page
// the person pressed on since it last opened.
gboolean OnPrint(WebKitWebView* view, WebKitPrintOperation*, gpointer)
{
    WebViewImpl* impl = WebViewImpl::Of(view);
    return !impl || !impl->MayPrint();
}

gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    webkit_permission_request_deny(request);
    return TRUE;
}

} // namespace

void ApplyPagePolicy(WebKitWebView* view)
{
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), nullptr);
    g_signal_connect(view, "permission-request", G_CALLBACK(OnPermissionRequest), nullptr);
    g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), nullptr);
    g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
}

} // namespace platform::web
