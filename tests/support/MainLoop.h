#pragma once

#include <chrono>
#include <functional>
#include <memory>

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

// A timer due every `interval` while it lives (or until Stop): how often it
// ran, and the longest gap between its runs, which is how long the main loop
// was kept from turning.
class LoopWatch {
public:
    explicit LoopWatch(std::chrono::milliseconds interval);
    ~LoopWatch();
    LoopWatch(LoopWatch const&) = delete;
    LoopWatch& operator=(LoopWatch const&) = delete;

    void Stop();
    int Ticks() const;
    std::chrono::microseconds LongestGap() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace quorvi::test
