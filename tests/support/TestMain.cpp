#include "support/IsolatedDesktop.h"

#include "platform/engine/Renderer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVI_CHECKS_LEAKS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QUORVI_CHECKS_LEAKS 1
#endif

#if QUORVI_CHECKS_LEAKS
#include <sanitizer/lsan_interface.h>

namespace {

// What the shared libraries' constructors allocate, before any code of ours
// runs, is their one-time set-up, and the leak check leaves it out. GLib's
// table of interned names (quarks) is one: when it outgrows its first block
// (2048 names, which a test process that opens many windows comes close
// to), GLib drops that block on purpose, so that lookups need no lock. The
// leak check would report it with no frame to name, GLib having no frame
// pointers. The executable's pre-initialisers run before every library's
// constructors, and its own constructors after them all.
bool settingUp = false;

void LeaveLibrarySetUpOut()
{
    settingUp = true;
    __lsan_disable();
}

__attribute__((section(".preinit_array"), used)) void (*const leaveLibrarySetUpOut)() = LeaveLibrarySetUpOut;

__attribute__((constructor(101))) void CheckFromHereOn()
{
    if (settingUp)
        __lsan_enable();
    settingUp = false;
}

} // namespace
#endif

// Test binaries that use the real toolkit initialise it once, before any test.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest does when it registers them) needs nothing else.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Naming the isolated desktop links it into every binary, so that neither
    // the binary nor a program it starts keeps anything in the person's home.
    if (std::string const& problem = quorvi::test::IsolatedDesktop::Problem(); !problem.empty()) {
        fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    // The windows here draw as the browser's own would on this display: with
    // cairo where only the CPU draws GL. Left to the toolkit's default, they
    // drew with GL on the software driver, which the browser never does.
    platform::engine::detail::ChooseRenderer();
    if (!gtk_init_check()) {
        fprintf(stderr, "These tests need a display: run them through scripts/run-tests (Xvfb).\n");
        return 1;
    }
    // GIO sets its file-type database up on first use, but some first uses
    // (describing a type) set it up before they learn its folders, and the
    // next use sets it up again for those folders, dropping the first set:
    // GIO's one-time loss, which the leak check would report with no frame
    // to name. Its folders asked for first, it is set up once.
    g_content_type_get_mime_dirs();
    return RUN_ALL_TESTS();
}
