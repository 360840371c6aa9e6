#include "platform/web/DownloadOnlyTab.h"

#include "platform/ui/PivotTabClosing.h"

#include <webkit/webkit.h>

namespace platform::web {

void DownloadOnlyTab::DownloadHandedOn()
{
    // A load that becomes a download leaves no entry in the history: an
    // empty history is a view that never showed a page.
    if (webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(_view)) == 0)
        ui::detail::CloseTabShowing(GTK_WIDGET(_view));
}

} // namespace platform::web
