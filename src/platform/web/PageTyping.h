#pragma once

#include "platform/web/PageInputWatch.h"

namespace platform::web {

// What the person did on a tab's page since it was committed, from the
// toolkit's real input, which no script can make: whether they pressed any
// key or pointer button on it, and whether they typed there (TypingKeys.h),
// pasted with the middle button over editable text, or opened the context
// menu over it (which pastes, cuts, deletes and undoes).
class PageTyping {
public:
    // What the tab hears: each key or button pressed on the page, each load
    // event, where the pointer is, and the context menu opening.
    void PageInput(web::PageInput const& input);
    void OnLoadChanged(int event); // a WebKitLoadEvent
    void PointerOver(bool editable) { _pointerOverEditable = editable; }
    void ContextMenuOpens(bool overEditable);

    bool Acted() const noexcept { return _acted; }
    bool Typed() const noexcept { return _typed; }

private:
    bool _acted = false;
    bool _typed = false;
    // Where the pointer is, as the engine last told.
    bool _pointerOverEditable = false;
};

} // namespace platform::web
