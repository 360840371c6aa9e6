#pragma once

namespace platform::web {

// Makes every download the engine begins for a view (its own page it
// cannot show, a download link, a blob: or data: address) that view's
// unviewable content, as far as the view lets its page download (see
// WebView.h). Idempotent.
void ReportViewDownloads();

} // namespace platform::web
