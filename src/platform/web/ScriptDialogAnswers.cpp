/*
 * Sets the refusing answer by the dialog's type and leaves closing and releasing the dialog to the
 * caller.
 */
#include "platform/web/ScriptDialogAnswers.h"

#include <webkit/webkit.h>

namespace platform::web {
void SetRefusedAnswer(WebKitScriptDialog* dialog)
{
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
    // TRUE here means leaving, so a question nobody sees does not keep the page in place.
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Dismissed, and a prompt's text is left unset: null.
        break;
    }
}

} // namespace platform::web
