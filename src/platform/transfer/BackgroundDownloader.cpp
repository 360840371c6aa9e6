/*
 * Checks an address and a file and pairs them in a DownloadOperation that has yet to be started.
 * No request is begun here: the operation either holds a download taken from a web view or leaves
 * StartAsync to begin one.
 */
#include "platform/transfer/BackgroundDownloader.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/transfer/DownloadOperationImpl.h"
#include "platform/transfer/TransferMessages.h"

namespace platform::transfer {

struct BackgroundDownloaderImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "background downloader";
    std::string RuntimeClassName() const override
    {
        return "Windows.Networking.BackgroundTransfer.BackgroundDownloader";
    }
};

BackgroundDownloader::BackgroundDownloader() : Handle(std::make_shared<BackgroundDownloaderImpl>()) {}

DownloadOperation BackgroundDownloader::CreateDownload(foundation::Uri const& uri, storage::StorageFile const& file)
{
    if (!uri)
        throw foundation::InvalidArgumentError(detail::message::NoAddress());
    // Checked before the download in flight is taken, so a missing file does not cost the view its
    // download.
    if (!file)
        throw foundation::InvalidArgumentError(detail::message::NoFile(uri.RawUri()));
    auto impl = std::make_shared<detail::DownloadOperationImpl>();
    // A web view's address comes with the download it has in flight.
    impl->inFlight = detail::EngineDownload::TakeFrom(uri);
    // The scheme matters only for a fresh fetch: a blob: address passes with a download in flight
    // and is refused without one.
    if (!impl->inFlight && !foundation::Uri::HasHttpScheme(uri.RawUri()))
        throw foundation::InvalidArgumentError(detail::message::NotHttp(uri.RawUri()));
    impl->uri = uri;
    impl->file = file;
    return DownloadOperation(std::move(impl));
}

} // namespace platform::transfer

template class platform::foundation::Handle<platform::transfer::BackgroundDownloaderImpl>;
