#pragma once

#include <webkit/webkit.h>

namespace quorvi::test {

// How many script dialogs any page asked for while this lives, shown or not.
struct ScriptDialogsAsked {
    int count = 0;
    gulong hook = g_signal_add_emission_hook(
        g_signal_lookup("script-dialog", WEBKIT_TYPE_WEB_VIEW), 0,
        [](GSignalInvocationHint*, guint, GValue const*, gpointer self) -> gboolean {
            ++static_cast<ScriptDialogsAsked*>(self)->count;
            return TRUE;
        },
        this, nullptr);

    ScriptDialogsAsked() = default;
    ScriptDialogsAsked(ScriptDialogsAsked const&) = delete;
    ScriptDialogsAsked& operator=(ScriptDialogsAsked const&) = delete;
    ~ScriptDialogsAsked()
    {
        g_signal_remove_emission_hook(g_signal_lookup("script-dialog", WEBKIT_TYPE_WEB_VIEW), hook);
    }
};

} // namespace quorvi::test
