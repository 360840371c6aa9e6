#pragma once

typedef struct _GtkWidget GtkWidget;

namespace platform::web {

// A new engine view in the shared session (floating), on the web process
// kept ready for it when there is one. One that took over a process that
// had started and waited is to be watched (SpareTakeover.h): the process
// may not answer.
struct NewView {
    GtkWidget* view;
    bool onWaitingProcess = false;
    // On the spare's process, started or starting: its first load starts none.
    bool onSpareProcess = false;
};
NewView NewEngineView();

// After a page has loaded: keeps a web process ready for the next new tab,
// unless the runtime folder is too full to start one.
void PrepareSpareView();

// The kept process started with what the engine knew then (the sites'
// notification permissions): one kept is replaced by a new one.
void RenewSpareView();

// The web process kept for the next new tab: none, being started, or
// started and waiting.
enum class SpareState { None, Starting, Waiting };
SpareState Spare();

} // namespace platform::web
