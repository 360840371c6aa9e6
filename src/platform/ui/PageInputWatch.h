#pragma once

#include <functional>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkEventController GtkEventController;

namespace platform::ui::detail {

// Tells of each key and pointer button a person presses on the page that
// `view` shows, and apart from those, of each pressed on a script dialog
// the engine shows over the page (which is not the page's): real input from
// the toolkit, which no script can make. Stops when it goes; the view may
// stay.
class PageInputWatch {
public:
    PageInputWatch(WebKitWebView* view, std::function<void()> onPageInput, std::function<void()> onDialogInput);
    ~PageInputWatch();
    PageInputWatch(PageInputWatch const&) = delete;
    PageInputWatch& operator=(PageInputWatch const&) = delete;

private:
    void OnPointerPressed(double x, double y);
    void OnKeyPressed();

    WebKitWebView* _view;
    std::function<void()> _onPageInput;
    std::function<void()> _onDialogInput;
    // Owned by the view.
    std::vector<GtkEventController*> _controllers;
};

} // namespace platform::ui::detail
