#include "platform/web/WebViewKeys.h"

#include "platform/ui/WebViewImpl.h"
#include "platform/web/FindBar.h"
#include "platform/web/PageQuestion.h"
#include "platform/web/ScriptDialogAnswers.h"
#include "platform/web/ZoomSteps.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace platform::web {
namespace {

enum Command { Reload, ReloadPastCache, StopOrCloseFind, GoForward, ZoomIn, ZoomOut, ZoomBack, Find };

constexpr unsigned ctrl = GDK_CONTROL_MASK;
constexpr unsigned shift = GDK_SHIFT_MASK;

constexpr ui::detail::WindowShortcuts::Key keys[] = {
    {GDK_KEY_F5, 0, Reload},
    {GDK_KEY_r, ctrl, Reload},
    {GDK_KEY_F5, shift, ReloadPastCache},
    {GDK_KEY_F5, ctrl, ReloadPastCache},
    {GDK_KEY_r, ctrl | shift, ReloadPastCache},
    {GDK_KEY_Escape, 0, StopOrCloseFind},
    {GDK_KEY_Right, GDK_ALT_MASK, GoForward},
    // Ctrl with + whether or not + needs Shift on the keyboard, and on the keypad.
    {GDK_KEY_plus, ctrl, ZoomIn},
    {GDK_KEY_equal, ctrl, ZoomIn},
    {GDK_KEY_KP_Add, ctrl, ZoomIn},
    {GDK_KEY_minus, ctrl, ZoomOut},
    {GDK_KEY_KP_Subtract, ctrl, ZoomOut},
    {GDK_KEY_0, ctrl, ZoomBack},
    {GDK_KEY_KP_0, ctrl, ZoomBack},
    {GDK_KEY_f, ctrl, Find},
};

bool Run(WebViewImpl& impl, int command)
{
    WebKitWebView* view = impl.View();
    switch (command) {
    case Reload:
        webkit_web_view_reload(view);
        return true;
    case ReloadPastCache:
        webkit_web_view_reload_bypass_cache(view);
        return true;
    case StopOrCloseFind:
        // Esc means the innermost thing: the site's question or the find
        // field it is typed in, or a script dialog over the page (which a
        // page shows while it loads, too), then a load going on; otherwise
        // it is the page's (or the focused control's).
        if (impl.Tab().Question().HasFocus()) {
            impl.Tab().Question().Refuse();
            return true;
        }
        if (impl.Tab().Find().HasFocus()) {
            impl.Tab().Find().Close();
            return true;
        }
        if (ShowsScriptDialog(view))
            return false;
        if (webkit_web_view_is_loading(view)) {
            webkit_web_view_stop_loading(view);
            return true;
        }
        return false;
    case GoForward:
        if (webkit_web_view_can_go_forward(view))
            webkit_web_view_go_forward(view);
        return true;
    case ZoomIn:
        webkit_web_view_set_zoom_level(view, ZoomedIn(webkit_web_view_get_zoom_level(view)));
        return true;
    case ZoomOut:
        webkit_web_view_set_zoom_level(view, ZoomedOut(webkit_web_view_get_zoom_level(view)));
        return true;
    case ZoomBack:
        webkit_web_view_set_zoom_level(view, 1.0);
        return true;
    case Find:
        impl.Tab().Find().Open();
        return true;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<ui::detail::WindowShortcuts> AddWebViewKeys(WebViewImpl& view)
{
    return std::make_unique<ui::detail::WindowShortcuts>(view.Widget(), keys, [&view](int command) {
        // Every tab's view has these keys; only the one on screen takes them.
        if (!gtk_widget_get_mapped(view.Widget()) || !gtk_widget_is_sensitive(view.Widget()))
            return false;
        return Run(view, command);
    });
}

} // namespace platform::web
