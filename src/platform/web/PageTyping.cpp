/*
 * Keeps two flags about the current page: whether the person acted on it, and whether they may
 * have changed text there. OnInput sets them from keys and buttons, helped by the pointer state
 * that the view's signals keep up to date; a newly committed load clears both.
 */
#include "platform/web/PageTyping.h"

#include "platform/web/TypingKeys.h"

#include <webkit/webkit.h>

#include <functional>

namespace platform::web {
namespace {

// The middle button pastes the primary selection.
constexpr unsigned pasteButton = 2;

} // namespace

PageTyping::PageTyping(WebKitWebView* view)
    : _view(view), _input(view, std::bind_front(&PageTyping::OnInput, this), [] {})
{
    // The flags last until the commit, not the start of a load, since the old page is still there
    // until then.
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         if (event == WEBKIT_LOAD_COMMITTED) {
                             auto* typing = static_cast<PageTyping*>(self);
                             typing->_acted = false;
                             typing->_typed = false;
                         }
                     }),
                     this);
    g_signal_connect(
        view, "mouse-target-changed", G_CALLBACK(+[](WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self) {
            static_cast<PageTyping*>(self)->_pointerOverEditable = webkit_hit_test_result_context_is_editable(hit);
        }),
        this);
    g_signal_connect(
        view, "context-menu",
        G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, WebKitHitTestResult* hit, gpointer self) -> gboolean {
            if (webkit_hit_test_result_context_is_editable(hit))
                static_cast<PageTyping*>(self)->_typed = true;
            // FALSE lets the menu open as usual.
            return FALSE;
        }),
        this);
}

PageTyping::~PageTyping()
{
    g_signal_handlers_disconnect_by_data(_view, this);
}

void PageTyping::OnInput(PageInput const& input)
{
    _acted = true;
    // A button of 0 means a key. Both branches only ever raise the flag, so later harmless input
    // can't clear it.
    if (input.button)
        _typed = _typed || (input.button == pasteButton && _pointerOverEditable);
    else
        _typed = _typed || EditsText(input.keyval, input.modifiers);
}

} // namespace platform::web
