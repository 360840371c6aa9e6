#include "platform/engine/NetworkSession.h"

#include <webkit/webkit.h>

namespace platform::engine {

WebKitNetworkSession* SharedNetworkSession()
{
    static WebKitNetworkSession* session = webkit_network_session_new_ephemeral();
    return session;
}

} // namespace platform::engine
