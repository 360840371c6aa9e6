#include "support/MainLoop.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <csignal>

namespace quorvi::test {
namespace {

constexpr char const* busName = "org.quorvi.Browser";

bool NameHasOwner(GDBusConnection* bus)
{
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                  "NameHasOwner", g_variant_new("(s)", busName), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

GSubprocess* StartBrowser()
{
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, QUORVI_BROWSER_PATH, nullptr);
    EXPECT_TRUE(process) << (error ? error->message : "");
    g_clear_error(&error);
    return process;
}

TEST(SingleInstance, ASecondStartHandsOverToTheRunningBrowserAndEnds)
{
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_TRUE(bus) << "needs a session bus (dbus-run-session)";
    ASSERT_FALSE(NameHasOwner(bus));

    GSubprocess* first = StartBrowser();
    ASSERT_TRUE(first);
    ASSERT_TRUE(PumpUntil([&] { return NameHasOwner(bus); }, std::chrono::seconds(30)));

    GSubprocess* second = StartBrowser();
    ASSERT_TRUE(second);
    bool secondEnded = false;
    g_subprocess_wait_async(second, nullptr, [](GObject*, GAsyncResult*, gpointer ended) { *static_cast<bool*>(ended) = true; },
                            &secondEnded);
    EXPECT_TRUE(PumpUntil([&] { return secondEnded; }, std::chrono::seconds(30)));
    EXPECT_TRUE(g_subprocess_get_if_exited(second));
    EXPECT_EQ(g_subprocess_get_exit_status(second), 0);

    // The first one goes on running.
    EXPECT_TRUE(NameHasOwner(bus));
    g_subprocess_send_signal(first, SIGTERM);
    g_subprocess_wait(first, nullptr, nullptr);
    g_object_unref(second);
    g_object_unref(first);
    g_object_unref(bus);
}

} // namespace
} // namespace quorvi::test
