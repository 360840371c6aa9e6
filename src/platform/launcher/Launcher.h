#pragma once

#include "platform/foundation/Async.h"
#include "platform/launcher/LauncherOptions.h"
#include "platform/storage/StorageFile.h"

namespace platform::launcher {

// Opens files with the desktop's applications.
class Launcher {
public:
    Launcher() = delete;

    // Opens the file with the default application for its content type.
    // Gives true when an application was started for it; false when none
    // is associated with the type, or when starting it failed (the
    // application's own problem, which a second try with the picker can
    // get round). Fails only when the file itself cannot be examined.
    static foundation::IAsyncOperation<bool> LaunchFileAsync(storage::StorageFile const& file);

    // As above; with DisplayApplicationPicker, the user chooses the
    // application in a dialog, and false means they cancelled it.
    static foundation::IAsyncOperation<bool> LaunchFileAsync(storage::StorageFile const& file,
                                                             LauncherOptions const& options);
};

} // namespace platform::launcher
