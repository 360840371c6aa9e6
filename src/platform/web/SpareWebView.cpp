#include "platform/web/SpareWebView.h"

#include "platform/engine/WebProcessStart.h"
#include "platform/foundation/GObjectPtr.h"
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

// A view of the shared session with a process of its own, made as one made
// on the spare is: related to a view that has none. Shown after another
// tab, a view made with the session alone learnt it was visible only after
// the toolkit's next frame had been drawn (5 to 6 ms after the key here);
// one related to another, in about 1.5 ms (bench/tabs). Making a view
// related to one without a process starts a process at once: while none
// can start, the view is made with the session alone.
GtkWidget* NewViewOfItsOwn()
{
    if (engine::WhatKeepsWebProcessFromStarting())
        return NewSessionEngineView();
    auto seed = foundation::GObjectPtr<GtkWidget>::RefSink(NewSessionEngineView());
    return NewRelatedEngineView(WEBKIT_WEB_VIEW(seed.get()));
}

} // namespace

// When the main loop has nothing else to do: starting a process blocks it
// for a moment. Not when a process cannot start (the runtime folder full,
// the display's socket gone): the engine would abort the browser on a
// process nobody asked for. A new tab then starts its own, at the user's
// word, and the next page loaded looks again.
void PrepareSpareView()
{
    static bool pending = false;
    if (SpareView() || std::exchange(pending, true))
        return;
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            pending = false;
            if (SpareView() || engine::WhatKeepsWebProcessFromStarting())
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
        return {NewViewOfItsOwn()};
    NewView made{NewRelatedEngineView(WEBKIT_WEB_VIEW(spare)), SpareReady(), true};
    DropSpareView();
    return made;
}

} // namespace platform::web
