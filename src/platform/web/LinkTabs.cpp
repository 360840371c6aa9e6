/*
 * Opens links in new tabs by two routes. TakeLinkClick reads a navigation decision, lets
 * LinkClickOpening judge the button and modifiers, and takes the decision over if a tab is due;
 * OfferLinkInNewTab adds a context menu item that hands the address to a callback. Both ask
 * MayOpenAtPageRequest about the address first.
 */
#include "platform/web/LinkTabs.h"

#include "platform/foundation/GObjectPtr.h"
#include "platform/web/PagePolicy.h"

#include <webkit/webkit.h>

namespace platform::web {
namespace {

constexpr unsigned middleButton = 2;

} // namespace

// Middle button with Shift gives InFront, Ctrl with button 1 gives InBackground, and Shift with
// button 1 alone gives None.
LinkTabOpening LinkClickOpening(unsigned button, bool control, bool shift, bool byPerson)
{
    if (!byPerson || !(button == middleButton || (button == 1 && control)))
        return LinkTabOpening::None;
    return shift ? LinkTabOpening::InFront : LinkTabOpening::InBackground;
}

std::optional<LinkTabRequest> TakeLinkClick(WebKitPolicyDecision* decision, int type)
{
    // The cast below holds only for these two types; a response decision is of another class.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return std::nullopt;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (!action || webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
        return std::nullopt;
    auto modifiers = GdkModifierType(webkit_navigation_action_get_modifiers(action));
    LinkTabOpening opening =
        LinkClickOpening(webkit_navigation_action_get_mouse_button(action), modifiers & GDK_CONTROL_MASK,
                         modifiers & GDK_SHIFT_MASK, webkit_navigation_action_is_user_gesture(action));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // Any other link goes where a plain click takes it.
    if (opening == LinkTabOpening::None || !MayOpenAtPageRequest(uri))
        return std::nullopt;
    // This settles the decision, so it comes after every check, and the caller must not decide it
    // again.
    webkit_policy_decision_ignore(decision);
    return LinkTabRequest{uri, opening == LinkTabOpening::InFront};
}

void OfferLinkInNewTab(WebKitContextMenu* menu, WebKitHitTestResult* hit, std::function<void(std::string const&)> open)
{
    char const* link = webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr;
    if (!MayOpenAtPageRequest(link))
        return;
    auto action = foundation::GObjectPtr<GSimpleAction>::Adopt(
        g_simple_action_new("open-link-in-new-tab", G_VARIANT_TYPE_STRING));
    // The callback is moved to the heap because the menu outlives this call; the closure's destroy
    // function deletes it.
    g_signal_connect_data(
        action.get(), "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* address, gpointer open) {
            (*static_cast<std::function<void(std::string const&)>*>(open))(g_variant_get_string(address, nullptr));
        }),
        new std::function<void(std::string const&)>(std::move(open)),
        [](gpointer open, GClosure*) { delete static_cast<std::function<void(std::string const&)>*>(open); },
        GConnectFlags(0));
    WebKitContextMenuItem* item = webkit_context_menu_item_new_from_gaction(
        G_ACTION(action.get()), "Открыть ссылку в новой вкладке", g_variant_new_string(link));
    // Goes right below "open link": found at index 0, the new item gets position 1. Without such
    // an item it goes to the top.
    int position = 0;
    for (guint i = 0, count = webkit_context_menu_get_n_items(menu); i < count; ++i)
        if (webkit_context_menu_item_get_stock_action(webkit_context_menu_get_item_at_position(menu, i)) ==
            WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK)
            position = int(i) + 1;
    webkit_context_menu_insert(menu, item, position);
}

} // namespace platform::web
