#pragma once

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// A view that a page opened, whose first load became a download, has
// nothing to show: once the download is handed on (the view is no longer
// needed for it), its tab closes as a press on its close button does, and
// the tab in front before it comes back (see PivotTabClosing.h). Only such
// views have one.
class DownloadOnlyTab {
public:
    explicit DownloadOnlyTab(WebKitWebView* view) : _view(view) {}

    // A download that began in the view was handed on to its saving.
    void DownloadHandedOn();

private:
    WebKitWebView* _view; // outlives us
};

} // namespace platform::web
