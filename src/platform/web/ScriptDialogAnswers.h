#pragma once

typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::web {

// Answers a script dialog that is not shown, as a person who dismisses it
// would: an alert is dismissed, a confirm answered no, a prompt gets null,
// and leaving the page is allowed.
void SetRefusedAnswer(WebKitScriptDialog* dialog);

} // namespace platform::web
