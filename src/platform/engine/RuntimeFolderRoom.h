#pragma once

#include <string>

namespace platform::engine::detail {

// Whether `folder` takes what the engine writes into the runtime folder
// when it starts a web process: for the process and for the D-Bus proxy it
// starts beside it, a sandbox instance folder each with the sandbox's
// bwrapinfo.json (under .flatpak/), and the proxy's two sockets (under
// webkitgtk/). When the sandbox cannot write its bwrapinfo.json it ends at
// once, and the engine aborts the whole browser.
bool HasRoomForWebProcess(std::string const& folder);

// The same for the runtime folder the engine uses ($XDG_RUNTIME_DIR).
bool RuntimeFolderHasRoomForWebProcess();

} // namespace platform::engine::detail
