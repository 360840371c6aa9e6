#pragma once

#include "platform/foundation/Handle.h"

#include <string>

namespace platform::storage {

namespace detail {
struct StorageFileImpl;
} // namespace detail

// A file that this process created (see DownloadsFolder).
class StorageFile : public foundation::Handle<detail::StorageFileImpl> {
public:
    using Handle::Handle;

    // The name the file actually got, which may differ from the one asked for.
    std::string Name() const;
    // Its absolute path.
    std::string Path() const;
};

} // namespace platform::storage

extern template class platform::foundation::Handle<platform::storage::detail::StorageFileImpl>;
