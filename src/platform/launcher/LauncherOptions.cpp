#include "platform/launcher/LauncherOptions.h"

namespace platform::launcher {
namespace {

struct LauncherOptionsImpl final : foundation::ObjectImpl {
    bool displayApplicationPicker = false;

    std::string RuntimeClassName() const override { return "Windows.System.LauncherOptions"; }
};

LauncherOptionsImpl& ImplOf(LauncherOptions const& options)
{
    if (!options)
        throw foundation::InvalidArgumentError("The launcher options are null.");
    return foundation::ImplOfHandle<LauncherOptionsImpl>(options, "launcher options object");
}

} // namespace

LauncherOptions::LauncherOptions() : Object(std::make_shared<LauncherOptionsImpl>()) {}

bool LauncherOptions::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<LauncherOptionsImpl const*>(object) != nullptr;
}

bool LauncherOptions::DisplayApplicationPicker() const
{
    return ImplOf(*this).displayApplicationPicker;
}

void LauncherOptions::DisplayApplicationPicker(bool value)
{
    ImplOf(*this).displayApplicationPicker = value;
}

} // namespace platform::launcher
