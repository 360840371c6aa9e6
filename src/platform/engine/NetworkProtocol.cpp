/*
 * Puts the variable in place through the user-interface layer's start environment helper.
 */
#include "platform/engine/NetworkProtocol.h"

#include "platform/ui/Renderer.h"

namespace platform::engine {

void KeepNetworkOnHttp1()
{
    ui::detail::ChangeStartEnvironment("SOUP_FORCE_HTTP1", "1");
}

} // namespace platform::engine
