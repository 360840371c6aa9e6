#pragma once

#include "platform/transfer/DownloadOperation.h"

namespace platform::transfer::detail {

struct DownloadOperationImpl final : foundation::ObjectImpl {
    foundation::Uri uri{nullptr};
    storage::StorageFile file{nullptr};
    bool started = false;

    std::string RuntimeClassName() const override { return "Windows.Networking.BackgroundTransfer.DownloadOperation"; }
};

} // namespace platform::transfer::detail
