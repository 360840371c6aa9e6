#pragma once

#include "platform/web/PageInputWatch.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// What the person did on the page `view` shows since it was committed,
// from the toolkit's real input, which no script can make: whether they
// pressed any key or pointer button on it, and whether they typed there
// (TypingKeys.h), pasted with the middle button over editable text, or
// opened the context menu over it (which pastes, cuts, deletes and undoes).
// Stops when it goes; the view may stay.
class PageTyping {
public:
    explicit PageTyping(WebKitWebView* view);
    ~PageTyping();
    PageTyping(PageTyping const&) = delete;
    PageTyping& operator=(PageTyping const&) = delete;

    bool Acted() const noexcept { return _acted; }
    bool Typed() const noexcept { return _typed; }

private:
    void OnInput(PageInput const& input);

    WebKitWebView* _view;
    PageInputWatch _input;
    bool _acted = false;
    bool _typed = false;
    // Where the pointer is, as the engine last told.
    bool _pointerOverEditable = false;
};

} // namespace platform::web
