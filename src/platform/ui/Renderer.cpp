/*
 * Turns GL off in GDK through its debug variable when GL would be drawn in software and the user
 * chose no renderer. The choice has to be made before GTK starts, since GDK reads the variable
 * then. What the variable held before is remembered, so that programs launched from here get the
 * user's value and not ours.
 */
#include "platform/ui/Renderer.h"

#include <gio/gio.h>

#include <cstring>
#include <string_view>
#include <unistd.h>

namespace platform::ui::detail {
namespace {

constexpr char const* debugVariable = "GDK_DEBUG";
constexpr std::string_view glDisabled = "gl-disable";

struct StartEnvironment {
    bool changed = false;
    // Empty when the variable was not set at all, which is not the same as set to an empty string.
    std::optional<std::string> debugFlags;
};

StartEnvironment& Started()
{
    static StartEnvironment started;
    return started;
}

// Compares whole pieces, so a longer flag that merely contains the name does not match. For
// "a,gl-disable" the pieces are "a" and "gl-disable".
bool HasFlag(std::string_view flags, std::string_view flag)
{
    // GDK reads the list split at any of these, as g_parse_debug_string does.
    constexpr std::string_view separators = ":;, \t";
    size_t at = 0;
    while (at <= flags.size()) {
        size_t end = flags.find_first_of(separators, at);
        if (end == std::string_view::npos)
            end = flags.size();
        if (flags.substr(at, end - at) == flag)
            return true;
        at = end + 1;
    }
    return false;
}

} // namespace

// Returns the new value for the variable, or nothing when it should stay as it is. The user's
// flags are kept: "opengl" becomes "opengl,gl-disable", and null or "" becomes "gl-disable".
std::optional<std::string> RendererDebugFlags(char const* userRenderer, char const* userDebugFlags, bool softwareGl)
{
    if (!softwareGl || (userRenderer && *userRenderer))
        return std::nullopt;
    std::string_view flags = userDebugFlags ? userDebugFlags : "";
    if (HasFlag(flags, glDisabled))
        return std::nullopt;
    if (flags.empty())
        return std::string(glDisabled);
    return std::string(flags) + "," + std::string(glDisabled);
}

bool IsGlSoftware()
{
    // Unset, empty and "0" all count as not forced.
    if (char const* forced = g_getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::strcmp(forced, "0") != 0)
        return true;
    if (char const* driver = g_getenv("GALLIUM_DRIVER"); driver && (!std::strcmp(driver, "llvmpipe") || !std::strcmp(driver, "softpipe")))
        return true;
    GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
    if (!devices)
        return true;
    bool renderNode = false;
    while (char const* name = g_dir_read_name(devices)) {
        if (!g_str_has_prefix(name, "renderD"))
            continue;
        std::string path = std::string("/dev/dri/") + name;
        // A render node counts only if this user may both read and write it; one is enough.
        if (access(path.c_str(), R_OK | W_OK) == 0) {
            renderNode = true;
            break;
        }
    }
    g_dir_close(devices);
    return !renderNode;
}

void ChooseRenderer()
{
    char const* userRenderer = g_getenv("GSK_RENDERER");
    if (userRenderer && *userRenderer)
        return;
    char const* userFlags = g_getenv(debugVariable);
    std::optional<std::string> flags = RendererDebugFlags(userRenderer, userFlags, IsGlSoftware());
    if (!flags)
        return;
    Started().changed = true;
    // Copied before the variable is set, because setting it may invalidate the pointer g_getenv
    // gave.
    if (userFlags)
        Started().debugFlags = userFlags;
    g_setenv(debugVariable, flags->c_str(), TRUE);
}

void RestoreStartEnvironment(GAppLaunchContext* context)
{
    StartEnvironment const& started = Started();
    if (!context || !started.changed)
        return;
    if (started.debugFlags)
        g_app_launch_context_setenv(context, debugVariable, started.debugFlags->c_str());
    else
        g_app_launch_context_unsetenv(context, debugVariable);
}

} // namespace platform::ui::detail
