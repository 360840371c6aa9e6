#pragma once

namespace platform::storage {

// What creating a file does when its name is taken.
enum class CreationCollisionOption { GenerateUniqueName = 0, ReplaceExisting = 1, FailIfExists = 2, OpenIfExists = 3 };

} // namespace platform::storage
