/*
 * Keeps one table of origins and the person's yes or no for each, and gives it to the engine as
 * two lists of security origins. ServeNotificationPermissions ties the table to a web context and
 * fills it from the records; NotificationPermissionChanged then edits it answer by answer. Both
 * end in Changed, which hands the lists over and renews the spare view, while the context's own
 * signal asks for the lists again whenever it needs them.
 */
#include "platform/web/NotificationPermissions.h"

#include "platform/records/RecordsStore.h"
#include "platform/web/SitePermissionTexts.h"
#include "platform/web/SpareWebView.h"

#include <webkit/webkit.h>

#include <map>
#include <memory>

namespace platform::web {
namespace {

struct Known {
    WebKitWebContext* context = nullptr; // the browser's, which lives as long as the program
    std::map<std::string, bool> answers; // by origin
};

Known& TheKnown()
{
    static Known known;
    return known;
}

struct OriginListFree {
    void operator()(GList* list) const noexcept
    {
        g_list_free_full(
            list, [](gpointer origin) { webkit_security_origin_unref(static_cast<WebKitSecurityOrigin*>(origin)); });
    }
};
using OriginList = std::unique_ptr<GList, OriginListFree>;

void HandToEngine()
{
    Known& known = TheKnown();
    // Answers may come before the first view has given its context: they wait in the table, and
    // the lists go over once the context is known.
    if (!known.context)
        return;
    GList* allowed = nullptr;
    GList* refused = nullptr;
    for (auto const& [site, allows] : known.answers)
        if (WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(site.c_str())) {
            // Prepending returns a new head, so the reference writes it back to the right list.
            // With a allowed, b refused and c allowed, the lists become (c, a) and (b).
            GList*& list = allows ? allowed : refused;
            list = g_list_prepend(list, origin);
        }
    // Held only now, since the heads changed with each prepend; the holders free both lists and
    // drop the origins after the call below.
    OriginList allowedHeld(allowed), refusedHeld(refused);
    webkit_web_context_initialize_notification_permissions(known.context, allowed, refused);
}

// What changed reaches the process kept for the next tab too.
void Changed()
{
    HandToEngine();
    RenewSpareView();
}

} // namespace

void ServeNotificationPermissions(WebKitWebView* view)
{
    Known& known = TheKnown();
    // Later views change nothing: the signal is connected and the records are read once, for the
    // first view's context.
    if (known.context)
        return;
    known.context = webkit_web_view_get_context(view);
    g_signal_connect(known.context, "initialize-notification-permissions",
                     G_CALLBACK(+[](WebKitWebContext*, gpointer) { HandToEngine(); }), nullptr);
    records::Store::Browser().ListPermissions([](std::vector<records::SitePermission> all) {
        for (records::SitePermission const& permission : all)
            if (permission.kind == permission::notifications)
                TheKnown().answers.emplace(permission.site, permission.allowed); // a newer answer stays
        Changed();
    });
}

void NotificationPermissionChanged(std::string const& site, std::optional<bool> allowed)
{
    Known& known = TheKnown();
    // A withdrawn answer leaves the table altogether, so the origin is in neither list, which is
    // different from a refusal.
    if (allowed)
        known.answers[site] = *allowed;
    else
        known.answers.erase(site);
    Changed();
}

} // namespace platform::web
