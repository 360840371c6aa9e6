/*
 * Keeps the launcher's options in an implementation object that the getter and setter reach
 * through the handle.
 */
#include "platform/launcher/LauncherOptions.h"

#include "platform/foundation/HandleMembers.h"

namespace platform::launcher {

struct LauncherOptionsImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "launcher options object";
    bool displayApplicationPicker = false;

    std::string RuntimeClassName() const override { return "Windows.System.LauncherOptions"; }
};

// Starts with an object of its own, so default options pass the null check in LaunchFileAsync.
LauncherOptions::LauncherOptions() : Handle(std::make_shared<LauncherOptionsImpl>()) {}

bool LauncherOptions::DisplayApplicationPicker() const
{
    return ImplOf(*this).displayApplicationPicker;
}

void LauncherOptions::DisplayApplicationPicker(bool value)
{
    ImplOf(*this).displayApplicationPicker = value;
}

} // namespace platform::launcher

// Matches the header's extern declaration; LauncherOptionsImpl is complete here.
template class platform::foundation::Handle<platform::launcher::LauncherOptionsImpl>;
