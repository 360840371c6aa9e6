#pragma once

#include "platform/foundation/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::web {

// A thin line along the top of the page while it loads, as long as the load
// has come: a progress bar to a screen reader, named «Загрузка страницы»
// with its value. Passes the pointer through to the page.
class LoadProgressLine {
public:
    LoadProgressLine();
    LoadProgressLine(LoadProgressLine const&) = delete;
    LoadProgressLine& operator=(LoadProgressLine const&) = delete;

    // To lay over the page.
    GtkWidget* Widget() const { return _bar.get(); }

    // What the engine tells: whether the page loads, and how far (0 to 1).
    void Loading(bool loading);
    void Progress(double fraction);

private:
    foundation::GObjectPtr<GtkWidget> _bar;
};

} // namespace platform::web
