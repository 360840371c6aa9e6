#pragma once

#include "platform/foundation/Handle.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/StorageFile.h"
#include "platform/transfer/DownloadOperation.h"

namespace platform::transfer {

struct BackgroundDownloaderImpl;

// Makes downloads into created files, in the web views' own browsing session
// (its cookies, its connections).
class BackgroundDownloader : public foundation::Handle<BackgroundDownloaderImpl> {
public:
    using Handle::Handle;
    BackgroundDownloader();

    // An address a web view reported takes over the download the view has in
    // flight for it (so the server is not asked again); any other must be http
    // or https and is fetched anew. Throws InvalidArgumentError for a null
    // address or file, and for an address that can be neither.
    DownloadOperation CreateDownload(foundation::Uri const& uri, storage::StorageFile const& file);
};

} // namespace platform::transfer

extern template class platform::foundation::Handle<platform::transfer::BackgroundDownloaderImpl>;
