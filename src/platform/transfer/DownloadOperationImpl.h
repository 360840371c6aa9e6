#pragma once

#include "platform/transfer/DownloadOperation.h"
#include "platform/transfer/EngineDownload.h"

namespace platform::transfer::detail {

struct DownloadOperationImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "download operation";
    foundation::Uri uri{nullptr};
    storage::StorageFile file{nullptr};
    // The download already in flight that this operation took over; null
    // when StartAsync is to begin one.
    std::shared_ptr<EngineDownload> inFlight;
    bool started = false;

    ~DownloadOperationImpl() override
    {
        // Taken over but never started: nothing is to be written.
        if (inFlight && !started)
            inFlight->Cancel();
    }

    std::string RuntimeClassName() const override { return "Windows.Networking.BackgroundTransfer.DownloadOperation"; }
};

} // namespace platform::transfer::detail
