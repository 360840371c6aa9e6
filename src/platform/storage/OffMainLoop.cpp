#include "platform/storage/OffMainLoop.h"

#include <gio/gio.h>

#include <memory>

namespace platform::storage::detail {
namespace {

struct Job {
    std::function<void()> work;
    std::function<void()> done;
};

} // namespace

void RunOffMainLoop(std::function<void()> work, std::function<void()> done)
{
    auto job = std::make_unique<Job>(Job{std::move(work), std::move(done)});
    // The task's callback runs in the main context of the thread that made
    // it: the main loop's.
    GTask* task = g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            // Taken out, so that what it holds goes here and not wherever
            // the task's last reference happens to go.
            auto done = std::move(static_cast<Job*>(g_task_get_task_data(G_TASK(result)))->done);
            if (done)
                done();
        },
        nullptr);
    g_task_set_task_data(task, job.release(),
                         [](gpointer data) { std::unique_ptr<Job> gone(static_cast<Job*>(data)); });
    g_task_run_in_thread(task, [](GTask* running, gpointer, gpointer data, GCancellable*) {
        // What the work holds goes with it, on this thread.
        auto work = std::move(static_cast<Job*>(data)->work);
        work();
        g_task_return_boolean(running, TRUE);
    });
    g_object_unref(task);
}

} // namespace platform::storage::detail
