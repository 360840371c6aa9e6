/*
 * Moves a callable to the heap and has GLib's default main context call it once.
 */
#include "platform/foundation/Dispatcher.h"

#include <glib.h>

namespace platform::foundation {

void PostToUIThread(std::function<void()> work)
{
    auto* queued = new std::function<void()>(std::move(work));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            // Ends the source after one run, upon which its destroy notify deletes the callable.
            return G_SOURCE_REMOVE;
        },
        queued, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

} // namespace platform::foundation
