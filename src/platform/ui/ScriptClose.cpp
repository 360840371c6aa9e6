#include "platform/ui/ScriptClose.h"

#include "platform/ui/PivotTabClosing.h"

#include <webkit/webkit.h>

namespace platform::ui::detail {

ScriptClose::ScriptClose(WebKitWebView* view) : _view(view)
{
    // The engine asks only once the page may close: it was opened by a
    // script, or its history holds one entry.
    _handler = g_signal_connect(
        view, "close", G_CALLBACK(+[](WebKitWebView* view, gpointer) { CloseTabShowing(GTK_WIDGET(view)); }), nullptr);
}

ScriptClose::~ScriptClose()
{
    g_signal_handler_disconnect(_view, _handler);
}

} // namespace platform::ui::detail
