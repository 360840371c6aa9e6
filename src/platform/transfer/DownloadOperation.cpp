/*
 * Starts a transfer once and settles its asynchronous operation when the engine's download ends.
 * StartAsync takes the download in flight or begins one, opens the file and hands over the
 * descriptor. When the download ends, the outcome is recorded first, then an empty file may be
 * removed, and the caller is answered last.
 */
#include "platform/transfer/DownloadOperation.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "platform/storage/StorageFileImpl.h"
#include "platform/transfer/DownloadOperationImpl.h"
#include "platform/transfer/TransferMessages.h"

namespace platform::transfer {
namespace {

// Each download the browser made is remembered with its outcome (the
// downloads page lists them).
void Remember(foundation::Uri const& uri, storage::StorageFile const& file, bool succeeded)
{
    // An address without a display form is still recorded, with an empty address.
    std::string address = foundation::UriDisplayForm(uri.RawUri()).value_or("");
    records::Store::Browser().RecordDownload(std::move(address), file.Path(), succeeded);
}

} // namespace

foundation::IAsyncOperation<DownloadOperation> DownloadOperation::StartAsync()
{
    auto& impl = ImplOf(*this);
    // A second call throws at once instead of giving an operation that fails.
    if (impl.started)
        throw foundation::PlatformError(foundation::ErrorCode::IllegalMethodCall, detail::message::AlreadyStarted());
    // Set before anything can fail, so a failed start cannot be repeated. From here on the
    // destructor no longer cancels the download, so the failure path below has to.
    impl.started = true;

    foundation::AsyncCompletion<DownloadOperation> completion;
    std::shared_ptr<detail::EngineDownload> download =
        impl.inFlight ? impl.inFlight : detail::EngineDownload::Begin(impl.uri.RawUri());
    storage::detail::UniqueFd destination;
    try {
        // This also empties the file. It throws when another file has taken the name, and the
        // download is then cancelled with nothing recorded.
        destination = storage::detail::OpenForWriting(impl.file);
    } catch (...) {
        download->Cancel();
        completion.Fail(std::current_exception());
        return completion.Operation();
    }
    // Not this handle itself: the download holds `done` until it ends.
    std::weak_ptr<foundation::ObjectImpl> operation = Impl();
    // The callback holds its own copies of the file and address, so it can record the outcome and
    // clean up even after the operation itself is gone.
    download->WriteInto(std::move(destination), impl.file.Path(),
                        [completion, operation, file = impl.file,
                         uri = impl.uri](std::optional<detail::EngineDownload::Failure> failure) {
                            Remember(uri, file, !failure);
                            // Nothing went through a staging folder that failed: the
                            // empty file it would have filled is taken back.
                            if (failure && failure->inStaging)
                                storage::detail::RemoveIfUntouched(file);
                            // A transfer that succeeds after the last handle was dropped still
                            // completes, with a null operation.
                            if (failure)
                                completion.Fail(
                                    foundation::PlatformError(foundation::ErrorCode::Fail, failure->message));
                            else if (auto held = operation.lock())
                                completion.Complete(DownloadOperation(std::move(held)));
                            else
                                completion.Complete(DownloadOperation(nullptr));
                        });
    return completion.Operation();
}

// The address given to CreateDownload, not one reached through redirects.
foundation::Uri DownloadOperation::RequestedUri() const
{
    return ImplOf(*this).uri;
}

storage::StorageFile DownloadOperation::ResultFile() const
{
    return ImplOf(*this).file;
}

} // namespace platform::transfer

template class platform::foundation::Handle<platform::transfer::detail::DownloadOperationImpl>;
