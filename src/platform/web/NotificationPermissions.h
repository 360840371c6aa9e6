#pragma once

#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// The engine's own list of the sites that may or may not show
// notifications, which a page reads (Notification.permission) without
// asking: filled from the records once, kept in step with the person's
// answers, and handed to each web process as it starts (a process already
// running keeps what it had).
void ServeNotificationPermissions(WebKitWebView* view);

// The person answered `site` (an origin), or withdrew the answer (nothing).
void NotificationPermissionChanged(std::string const& site, std::optional<bool> allowed);

} // namespace platform::web
