#pragma once

#include "platform/foundation/Object.h"

namespace platform::launcher {

// How Launcher opens a file.
class LauncherOptions : public foundation::Object {
public:
    LauncherOptions();
    LauncherOptions(std::nullptr_t) {}
    explicit LauncherOptions(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    // Let the user choose the application (off by default).
    bool DisplayApplicationPicker() const;
    void DisplayApplicationPicker(bool value);
};

} // namespace platform::launcher
