#include "platform/transfer/BackgroundDownloader.h"

#include "platform/transfer/DownloadOperationImpl.h"
#include "platform/transfer/TransferMessages.h"

namespace platform::transfer {
namespace {

struct BackgroundDownloaderImpl final : foundation::ObjectImpl {
    std::string RuntimeClassName() const override
    {
        return "Windows.Networking.BackgroundTransfer.BackgroundDownloader";
    }
};

} // namespace

BackgroundDownloader::BackgroundDownloader() : Object(std::make_shared<BackgroundDownloaderImpl>()) {}

bool BackgroundDownloader::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<BackgroundDownloaderImpl const*>(object) != nullptr;
}

DownloadOperation BackgroundDownloader::CreateDownload(foundation::Uri const& uri, storage::StorageFile const& file)
{
    if (!uri)
        throw foundation::InvalidArgumentError(detail::message::NoAddress());
    if (!file)
        throw foundation::InvalidArgumentError(detail::message::NoFile(uri.RawUri()));
    auto impl = std::make_shared<detail::DownloadOperationImpl>();
    // A web view's address comes with the download it has in flight.
    impl->inFlight = detail::EngineDownload::TakeFrom(foundation::detail::AttachmentOf(uri));
    if (!impl->inFlight && uri.SchemeName() != "http" && uri.SchemeName() != "https")
        throw foundation::InvalidArgumentError(detail::message::NotHttp(uri.RawUri()));
    impl->uri = uri;
    impl->file = file;
    return DownloadOperation(std::move(impl));
}

} // namespace platform::transfer
