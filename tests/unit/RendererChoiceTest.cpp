/*
 * Checks how GL is turned off when it would run in software, and that this stays out of the
 * programs started later. The decision itself is tested by tables, without touching the
 * environment. ChooseRenderer is then run for real: it reads the user's variables from the
 * process's environment and writes its choice back there. The tests share that environment, so
 * those that call it first set or unset the variables they depend on and unset them again at the
 * end.
 */
#include "platform/engine/Renderer.h"
#include "platform/foundation/StartEnvironment.h"

#include <EGL/egl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::engine::detail::GlOffSwitch;
using platform::engine::detail::GlOffSwitchOf;
using platform::engine::detail::RendererFlags;

// Both variables tell the EGL loader where to find its drivers; a user may set either.
constexpr char const* eglVendorFiles = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char const* eglVendorDirs = "__EGL_VENDOR_LIBRARY_DIRS";

TEST(RendererFlags, TurnsGlOffOnlyOnSoftwareGlAndNeverOverTheUsersChoice)
{
    // The two switches differ in the variable as well as in the flag, so the rules are tried with
    // both.
    GlOffSwitch const older{"GDK_DEBUG", "gl-disable"};
    GlOffSwitch const newer{"GDK_DISABLE", "gl"};
    struct {
        GlOffSwitch glOff;
        char const* renderer;
        char const* flags;
        bool software;
        // The whole new value of the variable, with the user's flags kept in front: "events"
        // becomes "events,gl-disable". No value means that the variable is left alone, because GL
        // is in hardware, a renderer is named, or the flag is already there. Flags are compared
        // whole, so "gl-api" does not count as "gl", but the second part of "vulkan;gl" does. An
        // empty GSK_RENDERER counts as unset.
        std::optional<std::string> result;
    } const rows[] = {
        {older, nullptr, nullptr, true, "gl-disable"},
        {older, "", nullptr, true, "gl-disable"},
        {older, nullptr, "", true, "gl-disable"},
        {older, nullptr, "events", true, "events,gl-disable"},
        {older, nullptr, "events:gl-disable", true, std::nullopt},
        {older, nullptr, "gl-disabled-extra", true, "gl-disabled-extra,gl-disable"},
        {older, "gl", nullptr, true, std::nullopt},
        {older, "cairo", "events", true, std::nullopt},
        {older, nullptr, nullptr, false, std::nullopt},
        {older, nullptr, "events", false, std::nullopt},
        {newer, nullptr, nullptr, true, "gl"},
        {newer, nullptr, "vulkan", true, "vulkan,gl"},
        {newer, nullptr, "vulkan;gl", true, std::nullopt},
        {newer, nullptr, "gl-api", true, "gl-api,gl"},
        {newer, "ngl", nullptr, true, std::nullopt},
        {newer, nullptr, nullptr, false, std::nullopt},
    };
    for (auto const& row : rows)
        EXPECT_EQ(RendererFlags(row.glOff, row.renderer, row.flags, row.software), row.result)
            << "GSK_RENDERER " << (row.renderer ? row.renderer : "unset") << ", " << row.glOff.variable << " "
            << (row.flags ? row.flags : "unset") << (row.software ? ", software GL" : ", hardware GL");
}

// GTK 4.16 and later no longer know GDK_DEBUG's gl-disable.
TEST(RendererFlags, TheSwitchIsTheOneTheToolkitInUseReads)
{
    struct {
        unsigned major, minor;
        std::string variable, flag;
    } const rows[] = {
        {4, 8, "GDK_DEBUG", "gl-disable"},
        {4, 14, "GDK_DEBUG", "gl-disable"},
        {4, 16, "GDK_DISABLE", "gl"},
        {4, 18, "GDK_DISABLE", "gl"},
    };
    for (auto const& row : rows) {
        GlOffSwitch glOff = GlOffSwitchOf(row.major, row.minor);
        // The row holds a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(glOff.variable, row.variable) << row.major << "." << row.minor;
        EXPECT_EQ(glOff.flag, row.flag) << row.major << "." << row.minor;
    }
}

// The choice is the browser's own: a program it opens a file with starts
// with the user's own flags and GSK_RENDERER, not with GL turned off.
TEST(ChooseRenderer, ProgramsStartedLaterGetTheUsersOwnFlags)
{
    // Taken from the toolkit that is loaded, so that the test holds with an older GTK as well as a
    // newer one.
    GlOffSwitch const glOff = platform::engine::detail::LoadedToolkitsGlOffSwitch();
    // A flag of the user's own that the variable knows.
    std::string const userFlags = std::string(glOff.variable) == "GDK_DEBUG" ? "events" : "vulkan";
    // A renderer named here would count as the user's choice and keep GL on.
    g_unsetenv("GSK_RENDERER");
    g_setenv(glOff.variable, userFlags.c_str(), TRUE);
    // Asks Mesa for software rendering, so that the case also arises on a machine with a graphics
    // card.
    g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
    g_unsetenv(eglVendorFiles);
    g_unsetenv(eglVendorDirs);
    platform::engine::detail::ChooseRenderer();
    // The value is "events,gl-disable" or "vulkan,gl", depending on the toolkit.
    EXPECT_EQ(g_getenv(glOff.variable), userFlags + "," + glOff.flag);
    EXPECT_STREQ(g_getenv("GSK_RENDERER"), "cairo");
    // EGL finds no driver in this process from now on, but the environment
    // that the web processes start with, later, does not say so.
    EXPECT_EQ(g_getenv(eglVendorFiles), nullptr);
    EXPECT_EQ(eglGetDisplay(EGL_DEFAULT_DISPLAY), EGL_NO_DISPLAY);

    GAppLaunchContext* context = g_app_launch_context_new();
    // The context's environment starts as a copy of this process's, changes included; this call
    // puts the earlier values back.
    platform::foundation::RestoreStartEnvironment(context);
    char** environment = g_app_launch_context_get_environment(context);
    EXPECT_EQ(g_environ_getenv(environment, glOff.variable), userFlags);
    EXPECT_EQ(g_environ_getenv(environment, "GSK_RENDERER"), nullptr);
    EXPECT_EQ(g_environ_getenv(environment, eglVendorFiles), nullptr);
    // The choice did not write this variable, so it passes through as the user set it.
    EXPECT_STREQ(g_environ_getenv(environment, "LIBGL_ALWAYS_SOFTWARE"), "1");
    g_strfreev(environment);
    g_object_unref(context);

    g_unsetenv(glOff.variable);
    g_unsetenv("GSK_RENDERER");
    g_unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

// Where the user points EGL is left alone.
TEST(ChooseRenderer, KeepsTheUsersOwnEglDrivers)
{
    GlOffSwitch const glOff = platform::engine::detail::LoadedToolkitsGlOffSwitch();
    // A round points one of the two variables at a folder. All are reset first, because the round
    // before has left its own values and those of ChooseRenderer.
    for (char const* variable : {eglVendorFiles, eglVendorDirs}) {
        g_unsetenv("GSK_RENDERER");
        g_unsetenv(glOff.variable);
        g_unsetenv(eglVendorFiles);
        g_unsetenv(eglVendorDirs);
        g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
        g_setenv(variable, "/opt/egl", TRUE);
        platform::engine::detail::ChooseRenderer();
        // The toolkit's GL is still turned off; with no flags of the user's the value is the bare
        // flag.
        EXPECT_STREQ(g_getenv(glOff.variable), glOff.flag) << variable;
        EXPECT_STREQ(g_getenv(variable), "/opt/egl") << variable;
        // Comparing pointers is enough, since the loop variable is a copy of one of the two
        // constants.
        EXPECT_EQ(g_getenv(variable == eglVendorFiles ? eglVendorDirs : eglVendorFiles), nullptr) << variable;
    }
    g_unsetenv(eglVendorFiles);
    g_unsetenv(eglVendorDirs);
    g_unsetenv(glOff.variable);
    g_unsetenv("GSK_RENDERER");
    g_unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

} // namespace
