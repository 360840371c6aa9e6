#include "platform/engine/NetworkProtocol.h"

#include "platform/foundation/StartEnvironment.h"

#include <glib.h>
#include <libsoup/soup.h>

namespace platform::engine {

bool detail::HoldsHttp2DownloadsWhole(unsigned major, unsigned minor)
{
    return major < 3 || (major == 3 && minor <= 6);
}

bool KeepNetworkOnHttp1WhereNeeded()
{
    // A hook for bench/page-protocols, which times pages over HTTP/2 beside
    // the shipped HTTP/1.1; it is not a setting of the browser's.
    if (g_getenv("QUORVI_BENCH_ALLOW_HTTP2"))
        return false;
    // The library this process loaded, which the network process loads too.
    if (!detail::HoldsHttp2DownloadsWhole(soup_get_major_version(), soup_get_minor_version()))
        return false;
    foundation::ChangeStartEnvironment("SOUP_FORCE_HTTP1", "1");
    return true;
}

} // namespace platform::engine
