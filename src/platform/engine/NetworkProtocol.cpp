#include "platform/engine/NetworkProtocol.h"

#include "platform/foundation/StartEnvironment.h"

namespace platform::engine {

void KeepNetworkOnHttp1()
{
    foundation::ChangeStartEnvironment("SOUP_FORCE_HTTP1", "1");
}

} // namespace platform::engine
