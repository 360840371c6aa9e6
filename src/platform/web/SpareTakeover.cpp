#include "platform/web/SpareTakeover.h"

#include "platform/web/WebProcessRecovery.h"

#include <webkit/webkit.h>

#include <string>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* watchKey = "quorvi-spare-takeover";
// A process that has been waiting starts a load in a few milliseconds.
constexpr guint answerSeconds = 5;

struct Takeover {
    WebKitWebView* view;
    guint timer = 0;
};

void StopWatching(WebKitWebView* view)
{
    g_object_set_data(G_OBJECT(view), watchKey, nullptr);
}

gboolean OnNoAnswer(gpointer data)
{
    auto* takeover = static_cast<Takeover*>(data);
    takeover->timer = 0;
    WebKitWebView* view = takeover->view;
    char const* uri = webkit_web_view_get_uri(view);
    std::string asked = uri ? uri : "";
    StopWatching(view);
    // Nothing asked for yet, or the process ended by itself: nothing waits.
    if (asked.empty() || !webkit_web_view_is_loading(view))
        return G_SOURCE_REMOVE;
    // With the process ended, the view's next load starts a new one.
    ExpectWebProcessEnd(view, [view, asked] { webkit_web_view_load_uri(view, asked.c_str()); });
    webkit_web_view_terminate_web_process(view);
    return G_SOURCE_REMOVE;
}

} // namespace

void WatchSpareTakeover(WebKitWebView* view)
{
    auto* takeover = new Takeover{view};
    g_object_set_data_full(G_OBJECT(view), watchKey, takeover, [](gpointer data) {
        auto* takeover = static_cast<Takeover*>(data);
        if (takeover->timer)
            g_source_remove(takeover->timer);
        g_signal_handlers_disconnect_by_data(takeover->view, takeover);
        delete takeover;
    });
    takeover->timer = g_timeout_add_seconds(answerSeconds, OnNoAnswer, takeover);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_STARTED)
                             StopWatching(view);
                     }),
                     takeover);
}

} // namespace platform::web
