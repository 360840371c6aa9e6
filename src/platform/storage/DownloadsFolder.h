#pragma once

#include "platform/foundation/Async.h"
#include "platform/storage/CreationCollisionOption.h"
#include "platform/storage/StorageFile.h"

#include <string_view>

namespace platform::storage {

// The user's Downloads folder: the XDG download directory, or ~/Downloads
// when none is configured (created when missing).
class DownloadsFolder {
public:
    DownloadsFolder() = delete;

    // Creates a new, empty file there. A taken name is never replaced, reused
    // or followed (should it be a symbolic link): the file gets the first free
    // name of "name (2).ext", "name (3).ext", ... instead. Only
    // GenerateUniqueName is supported. Fails with InvalidArgumentError for a
    // name that is not a plain file name (empty, ".", "..", holding '/' or
    // control characters, not UTF-8, too long for the file system).
    static foundation::IAsyncOperation<StorageFile> CreateFileAsync(std::string_view desiredName,
                                                                    CreationCollisionOption option);
};

} // namespace platform::storage
