#pragma once

#include "platform/foundation/Async.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/StorageFile.h"

namespace platform::transfer {

// One transfer of an address into a file, made by BackgroundDownloader.
class DownloadOperation : public foundation::Object {
public:
    DownloadOperation(std::nullptr_t) {}
    explicit DownloadOperation(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // Fetches the content (following redirects, verifying certificates) and
    // writes it into the file; completes with this operation once all of it
    // is written. Fails with a readable message when the server cannot be
    // reached, the secure connection is not trusted, the server answers with
    // an error status (then nothing is written), the transfer breaks off or
    // falls silent for a minute, or the file cannot be written; the file then
    // keeps what was written. Callable once.
    foundation::IAsyncOperation<DownloadOperation> StartAsync();

    foundation::Uri RequestedUri() const;
    storage::StorageFile ResultFile() const;
};

} // namespace platform::transfer
