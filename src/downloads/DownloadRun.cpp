/*
 * Takes a download from the web view's event to a file in the Downloads folder. The event handler
 * hands the address and the suggested name to StartDownload, which shows the panel, creates the
 * file, waits for the transfer and ends in a completion or a failure dialog. Each wait resumes on
 * the user-interface thread, so the controls can be used after it.
 */
#include "page/MainPage.h"

#include "downloads/DownloadDialogs.h"
#include "downloads/DownloadNaming.h"
#include "platform/storage/DownloadsFolder.h"
#include "platform/transfer/BackgroundDownloader.h"

namespace QuorviBrowser {

foundation::fire_and_forget MainPage::WebView_UnviewableContentIdentified(
    ui::WebView const&, ui::WebViewUnviewableContentIdentifiedEventArgs const& args)
{
    // The run goes on after the handler returns: it must not outlive the page.
    auto keepAlive = shared_from_this();
    foundation::Uri url = args.Uri();
    co_await StartDownload(url, args.SuggestedFileName());
}

// Both parameters are taken by value: the coroutine keeps its own copies, which stay valid after
// the caller's are gone.
foundation::IAsyncAction MainPage::StartDownload(foundation::Uri url, std::string pageGivenName)
{
    using namespace platform::storage;
    using namespace platform::transfer;

    auto keepAlive = shared_from_this();
    auto record = std::make_shared<DownloadRecord>();
    bool failed = false;
    std::string errorMessage;
    try {
        DownloadPanel.Visibility(ui::Visibility::Visible);
        std::string filename = FileNameForDownload(url.RawUri(), pageGivenName);
        DownloadFileName.Text(filename);
        record->destinationFile =
            co_await DownloadsFolder::CreateFileAsync(filename, CreationCollisionOption::GenerateUniqueName);
        BackgroundDownloader downloader;
        DownloadOperation download = downloader.CreateDownload(url, record->destinationFile);
        co_await download.StartAsync();
        DownloadPanel.Visibility(ui::Visibility::Collapsed);
        co_await ShowCompletionDialog(filename, record);
    } catch (std::exception const& e) {
        failed = true;
        errorMessage = e.what();
    } catch (...) {
        failed = true;
    }
    // (A coroutine cannot wait inside a catch block.)
    if (failed) {
        // The error may have come before the line above that hides the panel.
        DownloadPanel.Visibility(ui::Visibility::Collapsed);
        co_await ShowFailureDialog(errorMessage);
    }
}

} // namespace QuorviBrowser
