#pragma once

#include "platform/foundation/Async.h"
#include "platform/foundation/Handle.h"
#include "platform/foundation/Uri.h"
#include "platform/storage/StorageFile.h"

namespace platform::transfer {

namespace detail {
struct DownloadOperationImpl;
} // namespace detail

// One transfer of an address into a file, made by BackgroundDownloader.
class DownloadOperation : public foundation::Handle<detail::DownloadOperationImpl> {
public:
    using Handle::Handle;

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

extern template class platform::foundation::Handle<platform::transfer::detail::DownloadOperationImpl>;
