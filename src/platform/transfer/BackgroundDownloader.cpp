#include "platform/transfer/BackgroundDownloader.h"

#include "platform/transfer/DownloadOperationImpl.h"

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
        throw foundation::InvalidArgumentError("No address was given for the download.");
    if (!file)
        throw foundation::InvalidArgumentError("No file was given to download \"" + uri.RawUri() + "\" into.");
    if (uri.SchemeName() != "http" && uri.SchemeName() != "https")
        throw foundation::InvalidArgumentError(
            "\"" + uri.RawUri() + "\" cannot be downloaded: only http and https addresses can.");
    auto impl = std::make_shared<detail::DownloadOperationImpl>();
    impl->uri = uri;
    impl->file = file;
    return DownloadOperation(std::move(impl));
}

} // namespace platform::transfer
