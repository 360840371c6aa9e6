#pragma once

#include <functional>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkEventController GtkEventController;

namespace platform::ui::detail {

// Tells of each key and pointer button a person presses on the page that
// `view` shows: real input from the toolkit, which no script can make.
// Presses on the engine's own widgets over the page (a script dialog)
// are not the page's. Stops when it goes; the view may stay.
class PageInputWatch {
public:
    PageInputWatch(WebKitWebView* view, std::function<void()> onInput);
    ~PageInputWatch();
    PageInputWatch(PageInputWatch const&) = delete;
    PageInputWatch& operator=(PageInputWatch const&) = delete;

private:
    void OnPointerPressed(double x, double y);
    void OnKeyPressed();

    WebKitWebView* _view;
    std::function<void()> _onInput;
    // Owned by the view.
    std::vector<GtkEventController*> _controllers;
};

} // namespace platform::ui::detail
