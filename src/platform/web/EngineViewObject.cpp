/*
 * Creates web views through g_object_new, because the role, the session and the related view are
 * properties fixed at construction and cannot be set on a finished view.
 */
#include "platform/web/EngineViewObject.h"

#include "platform/engine/NetworkSession.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::web {

GtkWidget* NewSessionEngineView()
{
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "accessible-role", GTK_ACCESSIBLE_ROLE_GROUP,
                                   "network-session", engine::SharedNetworkSession(), nullptr));
}

GtkWidget* NewRelatedEngineView(WebKitWebView* related)
{
    return GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "accessible-role", GTK_ACCESSIBLE_ROLE_GROUP, "related-view",
                                   related, nullptr));
}

} // namespace platform::web
