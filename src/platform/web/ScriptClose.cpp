#include "platform/web/ScriptClose.h"

#include "platform/ui/PivotTabClosing.h"

#include <webkit/webkit.h>

namespace platform::web {

ScriptClose::ScriptClose(WebKitWebView* view) : _view(view)
{
    // The engine asks only once the page may close: it was opened by a
    // script, or its history holds one entry.
    _handler = g_signal_connect(
        view, "close",
        G_CALLBACK(+[](WebKitWebView* view, gpointer) { ui::detail::CloseTabShowing(GTK_WIDGET(view)); }), nullptr);
}

ScriptClose::~ScriptClose()
{
    g_signal_handler_disconnect(_view, _handler);
}

} // namespace platform::web
