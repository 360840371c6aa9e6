/*
 * Answers requests for the downloads page from the records store and carries out its actions.
 * ServeDownloadsPage reads the address, then looks up a download to open, clears the records or
 * just lists them. What it accepts is answered through List, which queries the store and finishes
 * the request. The store and the opener answer through callbacks, so a counted reference to the
 * request travels with them.
 */
#include "platform/ownpages/DownloadsPages.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/ownpages/DownloadsPage.h"
#include "platform/ownpages/OwnPageResponse.h"
#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::ownpages {
namespace {

using RequestPtr = foundation::GObjectPtr<WebKitURISchemeRequest>;

// How many downloads the page lists at most.
constexpr int listedDownloads = 1000;

// Built on first use, and an empty function until OpenPastDownloadsWith sets it; Open tests for
// that.
PastDownloadOpener& Opener()
{
    static PastDownloadOpener opener;
    return opener;
}

void List(RequestPtr request, std::string said)
{
    records::Store::Browser().ListDownloads(
        listedDownloads, [request = std::move(request), said = std::move(said)](auto found) {
            FinishOwnPage(request.get(), DownloadsPageHtml(found, said, OwnPagesKey()));
        });
}

// GLib's display name is valid UTF-8 even where the name on disk is not, as the HTML needs.
std::string ShownName(std::string const& path)
{
    foundation::GCharPtr name(g_filename_display_basename(path.c_str()));
    return name.get();
}

// Opens the download's file or its folder, then lists, saying what failed.
void Open(RequestPtr request, records::PastDownload const& download, bool folder)
{
    // For "/home/a/x.pdf" the folder is "/home/a", and a failure then names "a", not the file.
    foundation::GCharPtr parent(g_path_get_dirname(download.file.c_str()));
    std::string const path = folder ? std::string(parent.get()) : download.file;
    std::string const name = ShownName(path);
    // The record can outlive the file. The kind is tested too: a folder now standing at a file's
    // path counts as gone.
    if (!g_file_test(path.c_str(), folder ? G_FILE_TEST_IS_DIR : G_FILE_TEST_IS_REGULAR))
        return List(std::move(request), DownloadGoneText(name));
    if (!Opener())
        return List(std::move(request), DownloadNotOpenedText(name));
    // `mutable` lets the callback move its request on to List, so it must be called only once.
    Opener()(path, [request = std::move(request), name](bool opened) mutable {
        List(std::move(request), opened ? "" : DownloadNotOpenedText(name));
    });
}

} // namespace

bool ServeDownloadsPage(WebKitURISchemeRequest* request)
{
    char const* uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri || !IsDownloadsPage(uri))
        return false;
    std::optional<DownloadsRequest> asked = ReadDownloadsRequest(uri);
    if (!asked)
        return false; // the history's handler refuses what it does not know
    RequestPtr held = RequestPtr::Ref(request);
    records::Store& store = records::Store::Browser();
    // A wrong or missing key does not refuse the request: the action is dropped and the plain list
    // is served.
    bool const ours = asked->key == OwnPagesKey();
    using Act = DownloadsRequest::Act;
    if (ours && (asked->act == Act::OpenFile || asked->act == Act::OpenFolder)) {
        bool const folder = asked->act == Act::OpenFolder;
        store.FindDownload(asked->download, [held, folder](std::optional<records::PastDownload> found) {
            if (found)
                Open(held, *found, folder);
            else
                List(held, "");
        });
        return true;
    }
    // The store does its work in order: the list comes after the clearing.
    if (ours && asked->act == Act::ClearAll)
        store.ClearDownloads();
    List(std::move(held), "");
    return true;
}

void ShowDownloads(WebKitWebView* view)
{
    if (web::Tab* tab = web::Tab::Of(view))
        tab->Load(foundation::Uri(downloadsPageAddress));
}

void OpenPastDownloadsWith(PastDownloadOpener opener)
{
    Opener() = std::move(opener);
}

} // namespace platform::ownpages
