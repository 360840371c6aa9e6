#include "platform/web/SpareTakeover.h"

#include <webkit/webkit.h>

#include <string>
#include <utility>

namespace platform::web {
namespace {

// A process that has been waiting starts a load in a few milliseconds.
constexpr guint answerSeconds = 5;

} // namespace

SpareTakeover::SpareTakeover(WebKitWebView* view, std::function<void(std::function<void()>)> endProcessThen)
    : _view(view), _endProcessThen(std::move(endProcessThen))
{
    _timer = g_timeout_add_seconds(
        answerSeconds,
        [](gpointer self) {
            static_cast<SpareTakeover*>(self)->OnNoAnswer();
            return G_SOURCE_REMOVE;
        },
        this);
}

SpareTakeover::~SpareTakeover()
{
    if (_timer)
        g_source_remove(_timer);
}

void SpareTakeover::OnLoadChanged(int event)
{
    if (event == WEBKIT_LOAD_STARTED && _timer)
        g_source_remove(std::exchange(_timer, 0));
}

void SpareTakeover::OnNoAnswer()
{
    _timer = 0;
    char const* uri = webkit_web_view_get_uri(_view);
    std::string asked = uri ? uri : "";
    // Nothing asked for yet, or the process ended by itself: nothing waits.
    if (asked.empty() || !webkit_web_view_is_loading(_view))
        return;
    // With the process ended, the view's next load starts a new one.
    _endProcessThen([view = _view, asked] { webkit_web_view_load_uri(view, asked.c_str()); });
}

} // namespace platform::web
