#include "platform/ui/Renderer.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ui::detail::RendererDebugFlags;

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
    platform::ui::detail::ChooseRenderer();
    EXPECT_STREQ(g_getenv("GDK_DEBUG"), "events,gl-disable");
    EXPECT_STREQ(g_getenv("GSK_RENDERER"), "cairo");
    // Until the first web view exists, EGL finds no driver here; the web
    // processes, started later, find their driver again.
    EXPECT_STREQ(g_getenv(eglVendorFiles), "/dev/null");
    platform::ui::detail::EngineViewCreated();
    EXPECT_EQ(g_getenv(eglVendorFiles), nullptr);
    EXPECT_STREQ(g_getenv("GDK_DEBUG"), "events,gl-disable");

    GAppLaunchContext* context = g_app_launch_context_new();
    platform::ui::detail::RestoreStartEnvironment(context);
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

// Where the user points EGL is left alone, at start and after the first view.
TEST(ChooseRenderer, KeepsTheUsersOwnEglDrivers)
{
    for (char const* variable : {eglVendorFiles, eglVendorDirs}) {
        g_unsetenv("GSK_RENDERER");
        g_unsetenv("GDK_DEBUG");
        g_unsetenv(eglVendorFiles);
        g_unsetenv(eglVendorDirs);
        g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
        g_setenv(variable, "/opt/egl", TRUE);
        platform::ui::detail::ChooseRenderer();
        EXPECT_STREQ(g_getenv("GDK_DEBUG"), "gl-disable") << variable;
        platform::ui::detail::EngineViewCreated();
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
