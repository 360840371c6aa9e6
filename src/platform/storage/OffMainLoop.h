#pragma once

#include <functional>

namespace platform::storage::detail {

// Runs `work` on one of GLib's worker threads, then `done` (if any) from the
// main loop: for file-system work that may take a while (a slow or full
// disk, a large file closed or deleted) and so must not hold the window up.
// Whatever `work` touches is its own until `done` runs; what `work` holds
// is let go on the worker thread, what `done` holds on the main loop.
void RunOffMainLoop(std::function<void()> work, std::function<void()> done = {});

} // namespace platform::storage::detail
