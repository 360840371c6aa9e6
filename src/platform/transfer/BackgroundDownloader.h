#pragma once

#include "platform/foundation/Object.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/StorageFile.h"
#include "platform/transfer/DownloadOperation.h"

namespace platform::transfer {

// Makes downloads into created files, in the web views' own browsing session
// (its cookies, its connections).
class BackgroundDownloader : public foundation::Object {
public:
    BackgroundDownloader();
    BackgroundDownloader(std::nullptr_t) {}
    explicit BackgroundDownloader(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // An address a web view reported takes over the download the view has in
    // flight for it (so the server is not asked again); any other must be http
    // or https and is fetched anew. Throws InvalidArgumentError for a null
    // address or file, and for an address that can be neither.
    DownloadOperation CreateDownload(foundation::Uri const& uri, storage::StorageFile const& file);
};

} // namespace platform::transfer
