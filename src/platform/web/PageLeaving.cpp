#include "platform/web/PageLeaving.h"

#include "platform/web/ScriptDialogAnswers.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::web {

PageLeaving::PageLeaving(WebKitWebView* view, std::function<void(std::function<void()>)> endProcessThen)
    : _view(view), _endProcessThen(std::move(endProcessThen))
{
}

PageLeaving::~PageLeaving()
{
    if (_stopSource)
        g_source_remove(_stopSource);
}

void PageLeaving::Leave(std::function<void()> go)
{
    _leaving = true;
    _pending = go;
    go();
}

bool PageLeaving::AnswerUnseen(WebKitScriptDialog* dialog)
{
    if (!_leaving)
        return false;
    SetRefusedAnswer(dialog);
    // The leave-page question belongs to the navigation itself.
    bool looping = webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
    if (looping && _pending && !_stopSource)
        _stopSource = g_idle_add(
            [](gpointer self) {
                static_cast<PageLeaving*>(self)->StopPage();
                return G_SOURCE_REMOVE;
            },
            this);
    return true;
}

void PageLeaving::LoadStarted()
{
    _pending = {};
}

void PageLeaving::PageShown()
{
    _leaving = false;
}

void PageLeaving::Stayed()
{
    _leaving = false;
    _pending = {};
}

// Only a fresh process takes the navigation. This end is no crash: the
// navigation is made again in place of the recovery.
void PageLeaving::StopPage()
{
    _stopSource = 0;
    if (!_pending)
        return;
    _endProcessThen([this] {
        if (auto go = std::exchange(_pending, {}))
            go();
    });
}

} // namespace platform::web
