#include "support/MainLoop.h"

#include <glib.h>

namespace quorvi::test {

bool PumpUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Wake up at least every 50 ms to look at the deadline.
        guint wakeUp = g_timeout_add(50, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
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

} // namespace quorvi::test
