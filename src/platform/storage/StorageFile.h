#pragma once

#include "platform/foundation/Object.h"

#include <string>

namespace platform::storage {

// A file that this process created (see DownloadsFolder).
class StorageFile : public foundation::Object {
public:
    StorageFile(std::nullptr_t) {}
    explicit StorageFile(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // The name the file actually got, which may differ from the one asked for.
    std::string Name() const;
    // Its absolute path.
    std::string Path() const;
};

} // namespace platform::storage
