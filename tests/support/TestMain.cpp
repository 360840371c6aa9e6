#include <gtest/gtest.h>
#include <gtk/gtk.h>

// Test binaries that use the real toolkit initialise it once, before any test.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!gtk_init_check()) {
        fprintf(stderr, "These tests need a display: run them through scripts/run-tests (Xvfb).\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
