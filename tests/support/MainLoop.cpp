#include "support/MainLoop.h"

#include <gio/gio.h>

#include <memory>

namespace quorvi::test {

bool PumpUntil(std::function<bool()> const& condition, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Wake up at least every 50 ms to look at the deadline.
        guint wakeUp = g_timeout_add(
            50, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr);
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

} // namespace quorvi::test
