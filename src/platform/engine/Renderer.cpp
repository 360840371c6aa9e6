#include "platform/engine/Renderer.h"

#include "platform/foundation/StartEnvironment.h"

#include <EGL/egl.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace platform::engine::detail {
namespace {

// Where the GL dispatch library looks for EGL drivers.
constexpr char const* eglVendorFiles = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char const* eglVendorDirs = "__EGL_VENDOR_LIBRARY_DIRS";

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

GlOffSwitch GlOffSwitchOf(unsigned gtkMajor, unsigned gtkMinor)
{
    if (gtkMajor > 4 || (gtkMajor == 4 && gtkMinor >= 16))
        return {"GDK_DISABLE", "gl"};
    return {"GDK_DEBUG", "gl-disable"};
}

GlOffSwitch LoadedToolkitsGlOffSwitch()
{
    return GlOffSwitchOf(gtk_get_major_version(), gtk_get_minor_version());
}

std::optional<std::string> RendererFlags(GlOffSwitch glOff, char const* userRenderer, char const* userFlags,
                                         bool softwareGl)
{
    if (!softwareGl || (userRenderer && *userRenderer))
        return std::nullopt;
    std::string_view flags = userFlags ? userFlags : "";
    if (HasFlag(flags, glOff.flag))
        return std::nullopt;
    if (flags.empty())
        return std::string(glOff.flag);
    return std::string(flags) + "," + glOff.flag;
}

bool IsGlSoftware()
{
    if (char const* forced = g_getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::strcmp(forced, "0") != 0)
        return true;
    if (char const* driver = g_getenv("GALLIUM_DRIVER");
        driver && (!std::strcmp(driver, "llvmpipe") || !std::strcmp(driver, "softpipe")))
        return true;
    GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
    if (!devices)
        return true;
    bool renderNode = false;
    while (char const* name = g_dir_read_name(devices)) {
        if (!g_str_has_prefix(name, "renderD"))
            continue;
        std::string path = std::string("/dev/dri/") + name;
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
    GlOffSwitch glOff = LoadedToolkitsGlOffSwitch();
    std::optional<std::string> flags = RendererFlags(glOff, userRenderer, g_getenv(glOff.variable), IsGlSoftware());
    if (!flags)
        return;
    foundation::ChangeStartEnvironment(glOff.variable, *flags);
    // Named as well, so that GTK does not try GL first for every window.
    foundation::ChangeStartEnvironment("GSK_RENDERER", "cairo");
    // The first web view asks EGL about the display although nothing in this
    // process will draw with GL; on llvmpipe the answer costs loading Mesa and
    // LLVM, some 60 ms before the first page can start. The GL dispatch
    // library reads its list of EGL drivers once, at its first call: made
    // now, with the list pointing nowhere, it finds none for the life of this
    // process (the view does without; pages look the same), and the variable
    // is given back at once, before any other thread can read the
    // environment. The web processes, started later, find their drivers.
    if (!g_getenv(eglVendorFiles) && !g_getenv(eglVendorDirs)) {
        g_setenv(eglVendorFiles, "/dev/null", TRUE);
        eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        g_unsetenv(eglVendorFiles);
    }
}

} // namespace platform::engine::detail
