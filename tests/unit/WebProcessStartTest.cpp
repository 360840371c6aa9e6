#include "platform/engine/WebProcessStart.h"

#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::engine::detail {
namespace {

TEST(WebProcessStartTest, TheDisplaysSocketFileIsFoundFromItsName)
{
    struct Case {
        char const* name;
        std::optional<std::string> socket;
    };
    Case const cases[] = {
        {":0", "/tmp/.X11-unix/X0"},
        {":99", "/tmp/.X11-unix/X99"},
        {":12.1", "/tmp/.X11-unix/X12"},
        {"unix:7", "/tmp/.X11-unix/X7"},
        {"wayland-0", "/run/user/1000/wayland-0"},
        {"/somewhere/wayland-1", "/somewhere/wayland-1"},
        // Over the network: no file to look at.
        {"example.org:0", std::nullopt},
        {"localhost:10.0", std::nullopt},
        // Not a display name.
        {"", std::nullopt},
        {":", std::nullopt},
        {":x", std::nullopt},
        {":-1", std::nullopt},
    };
    for (Case const& each : cases)
        EXPECT_EQ(DisplaySocketPath(each.name, "/run/user/1000"), each.socket) << each.name;
}

TEST(WebProcessStartTest, OnlyASocketSomeoneListensOnAnswers)
{
    gchar* folder = g_dir_make_tmp("quorvi-socket-XXXXXX", nullptr);
    ASSERT_TRUE(folder);
    std::string path = std::string(folder) + "/display";
    EXPECT_FALSE(SocketAnswers(path));

    GSocket* listener = g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr);
    ASSERT_TRUE(listener);
    GSocketAddress* address = g_unix_socket_address_new(path.c_str());
    ASSERT_TRUE(g_socket_bind(listener, address, TRUE, nullptr));
    ASSERT_TRUE(g_socket_listen(listener, nullptr));
    EXPECT_TRUE(SocketAnswers(path));

    // The file left behind by a server that has gone.
    g_socket_close(listener, nullptr);
    EXPECT_FALSE(SocketAnswers(path));
    // A plain file is no socket.
    g_unlink(path.c_str());
    ASSERT_TRUE(g_file_set_contents(path.c_str(), "", 0, nullptr));
    EXPECT_FALSE(SocketAnswers(path));

    g_object_unref(address);
    g_object_unref(listener);
    g_unlink(path.c_str());
    g_rmdir(folder);
    g_free(folder);
}

} // namespace
} // namespace platform::engine::detail
