#pragma once

// For the platform code that writes or opens a StorageFile.

#include "platform/foundation/GObjectPtr.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/UniqueFd.h"

#include <gio/gio.h>
#include <sys/types.h>

#include <memory>
#include <string>

namespace platform::storage::detail {

struct StorageFileImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "file";
    std::string name;
    std::string path;
    // The folder as it was opened for the creation: later opens go through it,
    // so that a renamed or replaced folder path does not redirect them.
    std::shared_ptr<UniqueFd const> folder;
    // Which file the creation made, to recognise it when it is opened again.
    dev_t device = 0;
    ino_t inode = 0;

    std::string RuntimeClassName() const override { return "Windows.Storage.StorageFile"; }
};

// Opens the file for writing, emptied, without creating anything and without
// following a symbolic link. Throws when the name no longer leads to the file
// that was created.
UniqueFd OpenForWriting(StorageFile const& file);

// Removes the file when it is still the very one that was created (the same
// device and inode under its name in the folder it was created in) and
// still empty; gives whether it did.
bool RemoveIfUntouched(StorageFile const& file);

foundation::GObjectPtr<GFile> ToGFile(StorageFile const& file);

} // namespace platform::storage::detail
