#pragma once

#include "platform/foundation/Object.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/StorageFile.h"
#include "platform/transfer/DownloadOperation.h"

namespace platform::transfer {

// Makes downloads into created files. All downloads share one HTTP session.
class BackgroundDownloader : public foundation::Object {
public:
    BackgroundDownloader();
    BackgroundDownloader(std::nullptr_t) {}
    explicit BackgroundDownloader(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // Throws InvalidArgumentError for a null address or file, and for an
    // address that is not http or https.
    DownloadOperation CreateDownload(foundation::Uri const& uri, storage::StorageFile const& file);
};

} // namespace platform::transfer
