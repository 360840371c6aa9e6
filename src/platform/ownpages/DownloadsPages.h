#pragma once

#include <functional>
#include <string>

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::ownpages {

// Answers a request for the downloads page (DownloadsPage.h), made from the
// records off the main loop; false for any other address. Opening a file or
// its folder, and clearing the list, act only with the run's key.
bool ServeDownloadsPage(WebKitURISchemeRequest* request);

// Shows the downloads page in the view's tab (Ctrl+Shift+Y).
void ShowDownloads(WebKitWebView* view);

// Opens the file or folder at `path` with the desktop's applications, and
// says whether one started. The launcher, above this room, sets it at start
// (launcher/Launcher.cpp); until then the page says nothing could open it.
using PastDownloadOpener = std::function<void(std::string const& path, std::function<void(bool opened)> done)>;
void OpenPastDownloadsWith(PastDownloadOpener opener);

} // namespace platform::ownpages
