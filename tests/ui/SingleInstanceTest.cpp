/*
 * Starts the real browser program twice on one session bus and checks that the second process ends
 * by itself with status 0 while the first goes on. Who owns the bus name, asked of the bus daemon,
 * tells both that the first has come up and that it still runs. The name must therefore be free
 * before the first start and owned before the second.
 */
#include "support/MainLoop.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace quorvi::test {
namespace {

constexpr char const* busName = "org.quorvi.Browser";

bool NameHasOwner(GDBusConnection* bus)
{
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", busName),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    // g_variant_get stores a gboolean, which is an int, through this pointer; a C++ bool would be
    // too small.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

// A browser the test started. It is stopped when the test ends, however the
// test ends, so that a failed assertion leaves no browser holding the name.
class BrowserProcess {
public:
    BrowserProcess()
    {
        GError* error = nullptr;
        _process = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, &error, QUORVI_BROWSER_PATH, nullptr);
        // An ASSERT returns from its function, which a constructor does not allow; the test
        // asserts on operator bool instead.
        EXPECT_TRUE(_process) << (error ? error->message : "");
        g_clear_error(&error);
    }
    ~BrowserProcess()
    {
        if (!_process)
            return;
        g_subprocess_send_signal(_process, SIGTERM); // nothing, once it has ended
        g_subprocess_wait(_process, nullptr, nullptr);
        g_object_unref(_process);
    }
    BrowserProcess(BrowserProcess const&) = delete;
    BrowserProcess& operator=(BrowserProcess const&) = delete;

    GSubprocess* get() const { return _process; }
    explicit operator bool() const { return _process != nullptr; }

private:
    GSubprocess* _process = nullptr;
};

TEST(SingleInstance, ASecondStartHandsOverToTheRunningBrowserAndEnds)
{
    std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr), g_object_unref);
    ASSERT_TRUE(bus) << "needs a session bus (dbus-run-session)";
    ASSERT_FALSE(NameHasOwner(bus.get()));

    BrowserProcess first;
    ASSERT_TRUE(first);
    // Without this wait the two processes would race for the name, and either could be the one
    // that ends.
    ASSERT_TRUE(PumpUntil([&] { return NameHasOwner(bus.get()); }, std::chrono::seconds(30)));

    BrowserProcess second;
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntilExited(second.get(), std::chrono::seconds(30)));
    // The exit status has a meaning only after a normal exit, not after a death by signal.
    EXPECT_TRUE(g_subprocess_get_if_exited(second.get()));
    EXPECT_EQ(g_subprocess_get_exit_status(second.get()), 0);

    // The first one goes on running.
    EXPECT_TRUE(NameHasOwner(bus.get()));
}

} // namespace
} // namespace quorvi::test
