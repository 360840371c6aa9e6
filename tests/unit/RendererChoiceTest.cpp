#include "platform/engine/Renderer.h"
#include "platform/foundation/StartEnvironment.h"

#include <EGL/egl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::engine::detail::RendererDebugFlags;

constexpr char const* eglVendorFiles = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char const* eglVendorDirs = "__EGL_VENDOR_LIBRARY_DIRS";

TEST(RendererDebugFlags, TurnsGlOffOnlyOnSoftwareGlAndNeverOverTheUsersChoice)
{
    struct {
        char const* renderer;
        char const* debug;
        bool software;
        std::optional<std::string> flags;
    } const rows[] = {
        {nullptr, nullptr, true, "gl-disable"},
        {"", nullptr, true, "gl-disable"},
        {nullptr, "", true, "gl-disable"},
        {nullptr, "events", true, "events,gl-disable"},
        {nullptr, "events:gl-disable", true, std::nullopt},
        {nullptr, "gl-disabled-extra", true, "gl-disabled-extra,gl-disable"},
        {"gl", nullptr, true, std::nullopt},
        {"cairo", "events", true, std::nullopt},
        {nullptr, nullptr, false, std::nullopt},
        {nullptr, "events", false, std::nullopt},
    };
    for (auto const& row : rows)
        EXPECT_EQ(RendererDebugFlags(row.renderer, row.debug, row.software), row.flags)
            << "GSK_RENDERER " << (row.renderer ? row.renderer : "unset") << ", GDK_DEBUG "
            << (row.debug ? row.debug : "unset") << (row.software ? ", software GL" : ", hardware GL");
}

// The choice is the browser's own: a program it opens a file with starts
// with the user's GDK_DEBUG and GSK_RENDERER, not with GL turned off.
TEST(ChooseRenderer, ProgramsStartedLaterGetTheUsersOwnFlags)
{
    g_unsetenv("GSK_RENDERER");
    g_setenv("GDK_DEBUG", "events", TRUE);
    g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
    g_unsetenv(eglVendorFiles);
    g_unsetenv(eglVendorDirs);
    platform::engine::detail::ChooseRenderer();
    EXPECT_STREQ(g_getenv("GDK_DEBUG"), "events,gl-disable");
    EXPECT_STREQ(g_getenv("GSK_RENDERER"), "cairo");
    // EGL finds no driver in this process from now on, but the environment
    // that the web processes start with, later, does not say so.
    EXPECT_EQ(g_getenv(eglVendorFiles), nullptr);
    EXPECT_EQ(eglGetDisplay(EGL_DEFAULT_DISPLAY), EGL_NO_DISPLAY);

    GAppLaunchContext* context = g_app_launch_context_new();
    platform::foundation::RestoreStartEnvironment(context);
    char** environment = g_app_launch_context_get_environment(context);
    EXPECT_STREQ(g_environ_getenv(environment, "GDK_DEBUG"), "events");
    EXPECT_EQ(g_environ_getenv(environment, "GSK_RENDERER"), nullptr);
    EXPECT_EQ(g_environ_getenv(environment, eglVendorFiles), nullptr);
    EXPECT_STREQ(g_environ_getenv(environment, "LIBGL_ALWAYS_SOFTWARE"), "1");
    g_strfreev(environment);
    g_object_unref(context);

    g_unsetenv("GDK_DEBUG");
    g_unsetenv("GSK_RENDERER");
    g_unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

// Where the user points EGL is left alone.
TEST(ChooseRenderer, KeepsTheUsersOwnEglDrivers)
{
    for (char const* variable : {eglVendorFiles, eglVendorDirs}) {
        g_unsetenv("GSK_RENDERER");
        g_unsetenv("GDK_DEBUG");
        g_unsetenv(eglVendorFiles);
        g_unsetenv(eglVendorDirs);
        g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
        g_setenv(variable, "/opt/egl", TRUE);
        platform::engine::detail::ChooseRenderer();
        EXPECT_STREQ(g_getenv("GDK_DEBUG"), "gl-disable") << variable;
        EXPECT_STREQ(g_getenv(variable), "/opt/egl") << variable;
        EXPECT_EQ(g_getenv(variable == eglVendorFiles ? eglVendorDirs : eglVendorFiles), nullptr) << variable;
    }
    g_unsetenv(eglVendorFiles);
    g_unsetenv(eglVendorDirs);
    g_unsetenv("GDK_DEBUG");
    g_unsetenv("GSK_RENDERER");
    g_unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

} // namespace
