#include "platform/engine/NetworkProtocol.h"
#include "platform/foundation/StartEnvironment.h"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace {

constexpr char const* forceHttp1 = "SOUP_FORCE_HTTP1";
constexpr char const* allowHttp2 = "QUORVI_BENCH_ALLOW_HTTP2";

TEST(HoldsHttp2DownloadsWhole, EveryLibsoupUpTo36AndNoLaterOne)
{
    struct {
        unsigned major, minor;
        bool holds;
    } const cases[] = {
        {2, 74, true}, {3, 0, true},  {3, 2, true},  {3, 4, true},
        {3, 6, true},  {3, 7, false}, {3, 8, false}, {4, 0, false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(platform::engine::detail::HoldsHttp2DownloadsWhole(c.major, c.minor), c.holds)
            << c.major << "." << c.minor;
}

// Where the libsoup loaded here needs it, the engine's network processes,
// started later from this environment, speak HTTP/1.1; a program the
// browser opens a file with is started without it, as the browser itself was.
TEST(KeepNetworkOnHttp1WhereNeeded, OnlyWhereLibsoupNeedsItAndOnlyTheEnginesProcessesGetIt)
{
    g_unsetenv(forceHttp1);
    g_unsetenv(allowHttp2);
    bool needed =
        platform::engine::detail::HoldsHttp2DownloadsWhole(soup_get_major_version(), soup_get_minor_version());
    EXPECT_EQ(platform::engine::KeepNetworkOnHttp1WhereNeeded(), needed);
    EXPECT_STREQ(g_getenv(forceHttp1), needed ? "1" : nullptr);

    GAppLaunchContext* context = g_app_launch_context_new();
    platform::foundation::RestoreStartEnvironment(context);
    char** environment = g_app_launch_context_get_environment(context);
    EXPECT_EQ(g_environ_getenv(environment, forceHttp1), nullptr);
    g_strfreev(environment);
    g_object_unref(context);
    g_unsetenv(forceHttp1);
}

// bench/page-protocols times HTTP/2 beside HTTP/1.1 through this hook.
TEST(KeepNetworkOnHttp1WhereNeeded, TheBenchHookLeavesHttp2On)
{
    g_unsetenv(forceHttp1);
    g_setenv(allowHttp2, "1", TRUE);
    EXPECT_FALSE(platform::engine::KeepNetworkOnHttp1WhereNeeded());
    EXPECT_EQ(g_getenv(forceHttp1), nullptr);
    g_unsetenv(allowHttp2);
}

} // namespace
