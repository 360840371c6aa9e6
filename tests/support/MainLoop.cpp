#include "support/MainLoop.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvi::test {

bool PumpUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Wake up at least every 50 ms to look at the deadline.
        GSourceFunc once = [](gpointer) -> gboolean { return G_SOURCE_REMOVE; };
        guint wakeUp = g_timeout_add(50, once, nullptr);
        g_main_context_iteration(nullptr, TRUE);
        if (GSource* source = g_main_context_find_source_by_id(nullptr, wakeUp))
            g_source_destroy(source);
    }
    return true;
}

void PumpPending()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

bool PumpUntilExited(GSubprocess* process, std::chrono::milliseconds timeout)
{
    // The answer may come after this has given up: it holds its own share of the flag.
    auto ended = std::make_shared<bool>(false);
    g_subprocess_wait_async(
        process, nullptr,
        [](GObject*, GAsyncResult*, gpointer data) {
            std::unique_ptr<std::shared_ptr<bool>> flag(static_cast<std::shared_ptr<bool>*>(data));
            **flag = true;
        },
        new std::shared_ptr<bool>(ended));
    return PumpUntil([&] { return *ended; }, timeout);
}

struct LoopWatch::State {
    guint timer = 0;
    int ticks = 0;
    gint64 last = g_get_monotonic_time();
    gint64 longestGap = 0;
};

LoopWatch::LoopWatch(std::chrono::milliseconds interval) : _state(std::make_unique<State>())
{
    _state->timer = g_timeout_add(
        guint(interval.count()),
        [](gpointer data) -> gboolean {
            auto* state = static_cast<State*>(data);
            gint64 now = g_get_monotonic_time();
            state->longestGap = std::max(state->longestGap, now - state->last);
            state->last = now;
            ++state->ticks;
            return G_SOURCE_CONTINUE;
        },
        _state.get());
}

LoopWatch::~LoopWatch()
{
    Stop();
}

void LoopWatch::Stop()
{
    if (_state->timer)
        g_source_remove(std::exchange(_state->timer, 0));
}

int LoopWatch::Ticks() const
{
    return _state->ticks;
}

std::chrono::microseconds LoopWatch::LongestGap() const
{
    return std::chrono::microseconds(_state->longestGap);
}

} // namespace quorvi::test
