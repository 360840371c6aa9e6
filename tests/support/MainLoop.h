#pragma once

#include <chrono>
#include <functional>

typedef struct _GSubprocess GSubprocess;

namespace quorvi::test {

// Runs the main loop until `condition` holds or `timeout` passes; gives
// whether the condition held.
bool PumpUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs whatever the main loop has ready now, without waiting.
void PumpPending();

// Runs the main loop until the process has ended or `timeout` passes; gives
// whether it ended.
bool PumpUntilExited(GSubprocess* process, std::chrono::milliseconds timeout);

} // namespace quorvi::test
