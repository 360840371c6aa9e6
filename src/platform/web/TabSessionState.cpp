/*
 * KeepTab turns a view and what its tab knows into a record, and RestoreTab puts such a record
 * back on a view. The history travels between them as one serialized blob in the record's state,
 * and an empty blob means there is only the address to load. The helpers decide whether the
 * history may be kept at all and do the serializing.
 */
#include "platform/web/TabSessionState.h"

#include "platform/engine/NetworkSession.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"
#include "platform/web/OwnPageScheme.h"

#include <webkit/webkit.h>

#include <memory>

namespace platform::web {
namespace {

struct SessionStateUnref {
    void operator()(WebKitWebViewSessionState* state) const noexcept { webkit_web_view_session_state_unref(state); }
};
using SessionStatePtr = std::unique_ptr<WebKitWebViewSessionState, SessionStateUnref>;

bool HasUserInfo(char const* uri)
{
    if (!uri || !*uri)
        return false;
    foundation::GUriPtr parsed(g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr));
    return parsed && g_uri_get_userinfo(parsed.get());
}

bool ItemHasUserInfo(WebKitBackForwardListItem* item)
{
    // An entry holds both the address it ended at and the one first asked for, and user info may
    // sit in either.
    return item && (HasUserInfo(webkit_back_forward_list_item_get_uri(item)) ||
                    HasUserInfo(webkit_back_forward_list_item_get_original_uri(item)));
}

// The blob is kept whole or not at all, so one match in the current entry, the steps back or the
// steps forward drops it.
bool HistoryHasUserInfo(WebKitWebView* view)
{
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
    if (ItemHasUserInfo(webkit_back_forward_list_get_current_item(list)))
        return true;
    for (GList* items :
         {webkit_back_forward_list_get_back_list(list), webkit_back_forward_list_get_forward_list(list)}) {
        bool found = false;
        for (GList* item = items; item && !found; item = item->next)
            found = ItemHasUserInfo(WEBKIT_BACK_FORWARD_LIST_ITEM(item->data));
        // Frees only the list's own cells, since the items stay the engine's; done before the
        // return so that a match leaks nothing.
        g_list_free(items);
        if (found)
            return true;
    }
    return false;
}

std::string SerializedState(WebKitWebView* view)
{
    SessionStatePtr state(webkit_web_view_get_session_state(view));
    foundation::GBytesPtr bytes(state ? webkit_web_view_session_state_serialize(state.get()) : nullptr);
    if (!bytes)
        return {};
    gsize size = 0;
    auto const* data = static_cast<char const*>(g_bytes_get_data(bytes.get(), &size));
    // The size is passed because the blob is binary and may hold zero bytes.
    return data ? std::string(data, size) : std::string();
}

} // namespace

std::optional<records::KeptTab> KeepTab(WebKitWebView* view, TabToKeep const& tab)
{
    if (tab.address.empty())
        return std::nullopt;
    records::KeptTab kept;
    // An address without a display form becomes empty here, and the tab is then not kept.
    kept.address = foundation::UriDisplayForm(tab.address).value_or("");
    if (kept.address.empty())
        return std::nullopt;
    kept.title = tab.title;
    kept.zoom = webkit_web_view_get_zoom_level(view);
    if (!tab.addressOnly && !IsOwnPageAddress(tab.address) && !HistoryHasUserInfo(view))
        kept.state = SerializedState(view);
    return kept;
}

bool RestoreTab(WebKitWebView* view, records::KeptTab const& kept)
{
    // The steps' range (ZoomSteps.h): a kept zoom beyond it is no step's.
    if (kept.zoom >= 0.25 && kept.zoom <= 5.0)
        webkit_web_view_set_zoom_level(view, kept.zoom);
    // The zoom is already set by now, so a tab kept by its address alone still gets its zoom back.
    if (kept.state.empty())
        return false;
    foundation::GBytesPtr bytes(g_bytes_new(kept.state.data(), kept.state.size()));
    SessionStatePtr state(webkit_web_view_session_state_new(bytes.get()));
    if (!state)
        return false;
    // The restore call reports no result, so the current entry is what tells whether it gave the
    // view something to load.
    webkit_web_view_restore_session_state(view, state.get());
    return webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(view)) != nullptr;
}

bool TabsAreKept()
{
    return !webkit_network_session_is_ephemeral(engine::SharedNetworkSession());
}

} // namespace platform::web
