#include "platform/web/SpareWebView.h"

#include "platform/engine/RuntimeFolderRoom.h"
#include "platform/web/EngineViewObject.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::web {
namespace {

// A view that is never shown, whose blank page keeps a web process started
// for the next tab. That tab's view takes the process over and the spare
// goes, so every tab still has a process of its own (and its own
// web-process-terminated), and a new tab does not wait for a process to
// start. It holds one idle web process's memory while it waits.
GtkWidget*& SpareView()
{
    static GtkWidget* spare = nullptr;
    return spare;
}

// Whether the spare's process has started: its blank page has loaded.
bool& SpareReady()
{
    static bool ready = false;
    return ready;
}

void DropSpareView();

void OnSpareTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer)
{
    DropSpareView();
}

void OnSpareLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer)
{
    if (event == WEBKIT_LOAD_FINISHED)
        SpareReady() = true;
}

void DropSpareView()
{
    SpareReady() = false;
    if (GtkWidget* spare = std::exchange(SpareView(), nullptr)) {
        g_signal_handlers_disconnect_by_func(spare, reinterpret_cast<gpointer>(&OnSpareTerminated), nullptr);
        g_signal_handlers_disconnect_by_func(spare, reinterpret_cast<gpointer>(&OnSpareLoadChanged), nullptr);
        g_object_unref(spare);
    }
}

} // namespace

// When the main loop has nothing else to do: starting a process blocks it
// for a moment. Not when the runtime folder is full: the engine would abort
// the browser on a process nobody asked for. A new tab then starts its own,
// at the user's word, and the next page loaded looks again.
void PrepareSpareView()
{
    static bool pending = false;
    if (SpareView() || std::exchange(pending, true))
        return;
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            pending = false;
            if (SpareView() || !engine::detail::RuntimeFolderHasRoomForWebProcess())
                return G_SOURCE_REMOVE;
            GtkWidget* view = NewSessionEngineView();
            SpareView() = GTK_WIDGET(g_object_ref_sink(view));
            g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnSpareTerminated), nullptr);
            g_signal_connect(view, "load-changed", G_CALLBACK(OnSpareLoadChanged), nullptr);
            webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

void RenewSpareView()
{
    if (!SpareView())
        return;
    DropSpareView();
    PrepareSpareView();
}

SpareState Spare()
{
    if (!SpareView())
        return SpareState::None;
    return SpareReady() ? SpareState::Waiting : SpareState::Starting;
}

NewView NewEngineView()
{
    GtkWidget* spare = SpareView();
    if (!spare)
        return {NewSessionEngineView()};
    NewView made{NewRelatedEngineView(WEBKIT_WEB_VIEW(spare)), SpareReady()};
    DropSpareView();
    return made;
}

} // namespace platform::web
