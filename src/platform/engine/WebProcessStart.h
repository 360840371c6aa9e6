#pragma once

#include <optional>
#include <string>

namespace platform::engine {

// What a web process needs in order to start that is not there: the engine
// aborts the whole browser on a start that fails (its sandbox binds the
// display's socket and writes into the runtime folder), so the browser asks
// before each start it brings about.
enum class WebProcessStartBlock {
    // The display's socket is gone or nobody answers on it.
    Display,
    // The runtime folder has no room for the sandbox's files.
    RuntimeFolder,
};
std::optional<WebProcessStartBlock> WhatKeepsWebProcessFromStarting();

namespace detail {

// The socket file a local display listens on, from its name as the toolkit
// gives it: ":N", ":N.S", "unix:N" for X (/tmp/.X11-unix/XN), a Wayland
// name relative to `runtimeFolder` or an absolute path. Nothing for a
// display over the network, which has no such file.
std::optional<std::string> DisplaySocketPath(std::string const& displayName, std::string const& runtimeFolder);

// Whether a server accepts, or queues, a connection on the socket file.
bool SocketAnswers(std::string const& path);

} // namespace detail
} // namespace platform::engine
