#pragma once

#include <functional>

namespace platform::foundation {

// Queues work to run on the user-interface thread's main loop, after the
// current event has been handled.
void PostToUIThread(std::function<void()> work);

} // namespace platform::foundation
