/*
 * Carries out the browser's key commands on a view, mostly by one engine call each. The two
 * reloads first let the tab hold them back, and Esc is split into a test and an action that must
 * agree on their order.
 */
#include "platform/web/PageCommands.h"

#include "platform/web/FindBar.h"
#include "platform/web/PageQuestion.h"
#include "platform/web/Tab.h"
#include "platform/web/ZoomSteps.h"

#include <webkit/webkit.h>

namespace platform::web {

void Reload(WebKitWebView* view)
{
    // When the tab refuses, nothing is reloaded here; it has been given this same command to run
    // again. A view without a tab reloads at once.
    if (Tab* tab = Tab::Of(view); tab && tab->RefusesProcessStart([view] { Reload(view); }))
        return;
    webkit_web_view_reload(view);
}

void ReloadPastCache(WebKitWebView* view)
{
    if (Tab* tab = Tab::Of(view); tab && tab->RefusesProcessStart([view] { ReloadPastCache(view); }))
        return;
    webkit_web_view_reload_bypass_cache(view);
}

bool StopOrCloseApplies(WebKitWebView* view, FindBar const& findBar, PageQuestion const& question)
{
    // Tests the same conditions as StopOrClose below; a case added to one belongs in the other
    // too.
    if (question.HasFocus() || findBar.HasFocus())
        return true;
    return webkit_web_view_is_loading(view);
}

void StopOrClose(WebKitWebView* view, FindBar& findBar, PageQuestion& question)
{
    // One press does one thing: with the question focused during a load, the question is refused
    // and the load goes on. The last branch does not check for a load, as StopOrCloseApplies has
    // done so.
    if (question.HasFocus())
        question.Refuse();
    else if (findBar.HasFocus())
        findBar.Close();
    else
        webkit_web_view_stop_loading(view);
}

void GoForward(WebKitWebView* view)
{
    if (webkit_web_view_can_go_forward(view))
        webkit_web_view_go_forward(view);
}

void ZoomIn(WebKitWebView* view)
{
    webkit_web_view_set_zoom_level(view, ZoomedIn(webkit_web_view_get_zoom_level(view)));
}

void ZoomOut(WebKitWebView* view)
{
    webkit_web_view_set_zoom_level(view, ZoomedOut(webkit_web_view_get_zoom_level(view)));
}

void ZoomBack(WebKitWebView* view)
{
    webkit_web_view_set_zoom_level(view, 1.0);
}

void Find(FindBar& findBar)
{
    findBar.Open();
}

void Scroll(WebKitWebView* view, char const* command)
{
    webkit_web_view_execute_editing_command(view, command);
}

} // namespace platform::web
