#pragma once

#include "Await.h"

#include "platform/storage/DownloadsFolder.h"

#include <string>

namespace quorvi::test {

// A new empty file in the Downloads folder, named `name` or, when that is
// taken, a free name like it.
inline platform::storage::StorageFile NewDownloadsFile(std::string const& name)
{
    return Await(platform::storage::DownloadsFolder::CreateFileAsync(
        name, platform::storage::CreationCollisionOption::GenerateUniqueName));
}

} // namespace quorvi::test
