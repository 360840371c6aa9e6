/*
 * Tells whether a web process could start right now, by probing what it needs and giving the first
 * obstacle found. The default display's name becomes a socket path, which is tried with a
 * throwaway connection; the runtime folder's room is asked about only if that raises no obstacle.
 * Nothing is kept between calls, so an answer holds just for the moment of asking.
 */
#include "platform/engine/WebProcessStart.h"

#include "platform/engine/RuntimeFolderRoom.h"
#include "platform/foundation/GObjectPtr.h"

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <gio/gunixsocketaddress.h>

#include <cstdlib>

namespace platform::engine {
namespace detail {

std::optional<std::string> DisplaySocketPath(std::string const& displayName, std::string const& runtimeFolder)
{
    if (displayName.empty())
        return std::nullopt;
    // The last colon parts host from number: "unix:1.0" gives "unix" and "1.0", which is cut at
    // the dot to "1" and ends as /tmp/.X11-unix/X1.
    auto colon = displayName.rfind(':');
    if (colon == std::string::npos) {
        // Wayland.
        if (displayName.front() == '/')
            return displayName;
        return runtimeFolder + "/" + displayName;
    }
    std::string host = displayName.substr(0, colon);
    if (!host.empty() && host != "unix")
        return std::nullopt;
    std::string number = displayName.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    guint64 parsed = 0;
    // Refuses an empty, signed or non-numeric number; the parsed value is dropped, since the path
    // is built from the text.
    if (!g_ascii_string_to_unsigned(number.c_str(), 10, 0, G_MAXINT, &parsed, nullptr))
        return std::nullopt;
    return "/tmp/.X11-unix/X" + number;
}

bool SocketAnswers(std::string const& path)
{
    auto socket = foundation::GObjectPtr<GSocket>::Adopt(
        g_socket_new(G_SOCKET_FAMILY_UNIX, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_DEFAULT, nullptr));
    if (!socket)
        return false;
    // A local connection is answered at once, or queued: never waited for.
    g_socket_set_blocking(socket.get(), FALSE);
    auto address = foundation::GObjectPtr<GSocketAddress>::Adopt(g_unix_socket_address_new(path.c_str()));
    GError* error = nullptr;
    bool answers = g_socket_connect(socket.get(), address.get(), nullptr, &error) ||
                   g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PENDING);
    // Still null after a connection made at once, which g_clear_error accepts.
    g_clear_error(&error);
    g_socket_close(socket.get(), nullptr);
    return answers;
}

} // namespace detail

std::optional<WebProcessStartBlock> WhatKeepsWebProcessFromStarting()
{
    if (GdkDisplay* display = gdk_display_get_default()) {
        char const* name = gdk_display_get_name(display);
        // A null name becomes "", which yields no path, so the display check is passed over, as
        // for a network display.
        auto socket = detail::DisplaySocketPath(name ? name : "", g_get_user_runtime_dir());
        if (socket && !detail::SocketAnswers(*socket))
            return WebProcessStartBlock::Display;
    }
    if (!detail::RuntimeFolderHasRoomForWebProcess())
        return WebProcessStartBlock::RuntimeFolder;
    return std::nullopt;
}

} // namespace platform::engine
