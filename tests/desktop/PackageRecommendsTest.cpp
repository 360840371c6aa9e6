#include "desktop/InstalledBrowser.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

namespace quorvi::test {
namespace {

// apt installs what a package recommends: with the browser come the engine's
// media plugins, which common video needs.
TEST(Package, RecommendsTheEnginesMediaPlugins)
{
    std::string failure;
    auto recommends = RunProgram({"dpkg-deb", "--field", DebianPackage(), "Recommends"}, &failure);
    ASSERT_TRUE(recommends) << failure;
    for (char const* package : {"gstreamer1.0-libav", "gstreamer1.0-plugins-bad", "gstreamer1.0-gl"})
        EXPECT_NE(recommends->find(package), std::string::npos) << package << " in " << *recommends;
}

} // namespace
} // namespace quorvi::test
