#include "platform/engine/NetworkProtocol.h"
#include "platform/engine/Renderer.h"
#include "platform/foundation/StartEnvironment.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

namespace {

constexpr char const* forceHttp1 = "SOUP_FORCE_HTTP1";

// The engine's network processes, started later from this environment, speak
// HTTP/1.1; a program the browser opens a file with is started without it,
// as the browser itself was.
TEST(KeepNetworkOnHttp1, OnlyTheEnginesProcessesGetIt)
{
    g_unsetenv(forceHttp1);
    platform::engine::KeepNetworkOnHttp1();
    EXPECT_STREQ(g_getenv(forceHttp1), "1");

    GAppLaunchContext* context = g_app_launch_context_new();
    platform::foundation::RestoreStartEnvironment(context);
    char** environment = g_app_launch_context_get_environment(context);
    EXPECT_EQ(g_environ_getenv(environment, forceHttp1), nullptr);
    g_strfreev(environment);
    g_object_unref(context);
    g_unsetenv(forceHttp1);
}

} // namespace
