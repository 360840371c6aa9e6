/*
 * Checks the built Debian package twice over: by what dpkg-deb reports of it, and by running the
 * browser it holds. The first tests read the file listing, the control fields and the metainfo
 * text, and compare them with the program's own identity constants. The parameterised test then
 * starts the browser from an installed tree against a TLS server on loopback, and reads the window
 * through its accessible objects. One list of desktop files serves both the listing check and the
 * check of the installed tree.
 */
#include "desktop/InstalledBrowser.h"

#include "platform/PackageIdentity.h"
#include "support/Files.h"
#include "support/HtmlPage.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvi::test {
namespace {

using platform::package::Id;

// What the desktop needs of the program, below its prefix.
std::vector<std::string> DesktopFiles()
{
    // A std::string, so that the literals around it can be joined with +.
    std::string id = Id;
    return {"/bin/quorvi-browser", "/share/applications/" + id + ".desktop", "/share/metainfo/" + id + ".metainfo.xml",
            "/share/icons/hicolor/scalable/apps/" + id + ".svg",
            "/share/icons/hicolor/symbolic/apps/" + id + "-symbolic.svg"};
}

TEST(Package, DebianPackageHoldsTheApplicationAndDependsOnWhatItLinks)
{
    std::string failure;
    auto listing = RunProgram({"dpkg-deb", "--contents", DebianPackage()}, &failure);
    ASSERT_TRUE(listing) << failure;
    // The newline ties the match to the end of a listing line, so a longer name that merely begins
    // with this path does not count.
    for (auto const& file : DesktopFiles())
        EXPECT_NE(listing->find("./usr" + file + "\n"), std::string::npos) << file;

    // A failed run gives "", which fails the comparisons below instead of throwing.
    auto field = [&](char const* name) {
        return RunProgram({"dpkg-deb", "--field", DebianPackage(), name}).value_or("");
    };
    EXPECT_EQ(field("Package"), "quorvi-browser\n");
    EXPECT_EQ(field("Version"), std::string(platform::package::Version) + "\n");
    // From the libraries the program is linked with, and the TLS module
    // that is loaded at run time.
    std::string depends = field("Depends");
    // The trailing space ends the name where a version bound follows, as in "libgtk-4-1 (>= ...)",
    // so a longer package name cannot match. The last entry matches with or without a bound.
    for (char const* package :
         {"libgtk-4-1 ", "libwebkitgtk-6.0-4 ", "libsoup-3.0-0 ", "libglib2.0-0 ", "glib-networking"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
}

TEST(Package, MetainfoReleaseIsTheProgramsVersion)
{
    std::string metainfo = ReadFile(PackagedBrowser().Path("/share/metainfo/" + std::string(Id) + ".metainfo.xml"));
    // The closing quote keeps a version such as 1.2 from matching 1.20; the tag is left open
    // because further attributes may follow.
    EXPECT_NE(metainfo.find("<release version=\"" + std::string(platform::package::Version) + "\""), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + std::string(Id) + ".desktop</launchable>"),
              std::string::npos);
}

// Started from the package (and from any prefix) as the menu starts it, the
// program shows its window and loads the home page.
class InstalledBrowserTest : public testing::TestWithParam<char const*> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from here and the test body is not run, so a skipped test never
        // starts the server.
        if (!CanTrustTestCertificates())
            GTEST_SKIP() << "needs root, to trust the loopback certificate inside a private mount namespace";
        Home().Serve("/", HtmlPage("Домашняя", "home"), "text/html; charset=utf-8");
    }

    static LoopbackServer& Home()
    {
        // Built at the first call and shared by both parameter runs, so the port and certificate
        // stay the same.
        static LoopbackServer server(LoopbackServer::Security::SelfSignedTls);
        return server;
    }
};

TEST_P(InstalledBrowserTest, RunsAndLoadsTheHomePage)
{
    // Made a std::string to compare the text, not the pointers.
    InstalledTree tree = std::string(GetParam()) == "package" ? PackagedBrowser() : InstallIntoPrefix("opt-quorvi");
    for (auto const& file : DesktopFiles())
        EXPECT_TRUE(std::filesystem::exists(tree.Path(file))) << file;

    BrowserProcess browser(tree, "127.0.0.1:" + std::to_string(Home().Port()), Home().Certificate());
    Accessible window = browser.MainWindow();
    // Fatal, because everything below searches inside this window.
    ASSERT_TRUE(window) << "no window came up";
    // The loaded page names its tab; the address box shows where it went.
    EXPECT_TRUE(
        PumpUntil([&] { return bool(window.Find(ATSPI_ROLE_PAGE_TAB, "Домашняя")); }, std::chrono::seconds(30)));
    Accessible addressBox = window.Find(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос");
    EXPECT_EQ(addressBox.Text(), Home().Url("/"));
    EXPECT_GE(Home().RequestCount("/"), 1);
}

INSTANTIATE_TEST_SUITE_P(FromThePackageAndFromAPrefix, InstalledBrowserTest, testing::Values("package", "prefix"));

} // namespace
} // namespace quorvi::test
