#include "platform/web/PageTyping.h"

#include "platform/web/TypingKeys.h"

#include <webkit/webkit.h>

namespace platform::web {
namespace {

// The middle button pastes the primary selection.
constexpr unsigned pasteButton = 2;

} // namespace

void PageTyping::OnLoadChanged(int event)
{
    if (event == WEBKIT_LOAD_COMMITTED) {
        _acted = false;
        _typed = false;
    }
}

// It pastes, cuts, deletes and undoes.
void PageTyping::ContextMenuOpens(bool overEditable)
{
    if (overEditable)
        _typed = true;
}

void PageTyping::PageInput(web::PageInput const& input)
{
    _acted = true;
    if (input.button)
        _typed = _typed || (input.button == pasteButton && _pointerOverEditable);
    else
        _typed = _typed || EditsText(input.keyval, input.modifiers);
}

} // namespace platform::web
