#pragma once

#include "platform/foundation/Async.h"
#include "platform/popups/UICommand.h"
#include "platform/storage/StorageFile.h"

#include <memory>
#include <string>

namespace QuorviBrowser {

namespace foundation = platform::foundation;

// What a download run shares with its completion dialog's open command,
// which may still use the file after the run has ended.
struct DownloadRecord {
    platform::storage::StorageFile destinationFile{nullptr};
};

// Offers to open the downloaded file; completes when the dialog closes.
foundation::IAsyncOperation<platform::popups::IUICommand> ShowCompletionDialog(
    std::string const& filename, std::shared_ptr<DownloadRecord> const& record);

// Reports why a download failed; completes when the dialog closes.
foundation::IAsyncOperation<platform::popups::IUICommand> ShowFailureDialog(std::string const& message);

// Opens the file with its default application, or lets the user choose one.
foundation::fire_and_forget OpenDownloadedFile(std::shared_ptr<DownloadRecord> record,
                                               platform::popups::IUICommand cmd);

} // namespace QuorviBrowser
