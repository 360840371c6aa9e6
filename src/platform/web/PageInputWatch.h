#pragma once

#include <functional>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkEventController GtkEventController;

namespace platform::web {

// A key or pointer button pressed on the page.
struct PageInput {
    unsigned keyval = 0;    // the toolkit's key value, for a key
    unsigned modifiers = 0; // the toolkit's modifier mask, for a key
    unsigned button = 0;    // for a pointer button
};

// Tells of each key and pointer button a person presses on the page that
// `view` shows: real input from the toolkit, which no script can make. Stops when it goes; the view may
// stay.
class PageInputWatch {
public:
    PageInputWatch(WebKitWebView* view, std::function<void(PageInput const&)> onPageInput);
    ~PageInputWatch();
    PageInputWatch(PageInputWatch const&) = delete;
    PageInputWatch& operator=(PageInputWatch const&) = delete;

private:
    void OnPointerPressed(unsigned button, double x, double y);
    void OnKeyPressed(unsigned keyval, unsigned modifiers);

    WebKitWebView* _view;
    std::function<void(PageInput const&)> _onPageInput;
    // Owned by the view.
    std::vector<GtkEventController*> _controllers;
};

} // namespace platform::web
