#include "desktop/InstalledBrowser.h"

#include "platform/PackageIdentity.h"
#include "support/Files.h"
#include "support/HtmlPage.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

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

// The installed package that holds a library, by its file name: the name
// differs between releases (libglib2.0-0 on Debian 12, libglib2.0-0t64 on
// Debian 13).
std::string PackageHolding(std::string const& library)
{
    std::string owner = RunProgram({"dpkg-query", "--search", "*/" + library}).value_or("");
    return owner.substr(0, owner.find_first_of(":\n"));
}

// The names of the packages a Depends field lists, without their versions.
std::vector<std::string> PackageNames(std::string const& depends)
{
    std::vector<std::string> names;
    std::istringstream entries(depends);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::istringstream words(entry);
        if (std::string name; words >> name)
            names.push_back(name);
    }
    return names;
}

TEST(Package, DebianPackageHoldsTheApplicationAndDependsOnWhatItLinks)
{
    std::string failure;
    auto listing = RunProgram({"dpkg-deb", "--contents", DebianPackage()}, &failure);
    ASSERT_TRUE(listing) << failure;
    for (auto const& file : DesktopFiles())
        EXPECT_NE(listing->find("./usr" + file + "\n"), std::string::npos) << file;

    auto field = [&](char const* name) {
        return RunProgram({"dpkg-deb", "--field", DebianPackage(), name}).value_or("");
    };
    EXPECT_EQ(field("Package"), "quorvi-browser\n");
    EXPECT_EQ(field("Version"), std::string(platform::package::Version) + "\n");
    // From the libraries the program is linked with, and the TLS module
    // that is loaded at run time.
    std::string depends = field("Depends");
    std::vector<std::string> names = PackageNames(depends);
    std::vector<std::string> expected = {"glib-networking"};
    for (char const* library :
         {"libgtk-4.so.1", "libwebkitgtk-6.0.so.4", "libsoup-3.0.so.0", "libglib-2.0.so.0", "libgio-2.0.so.0"}) {
        std::string package = PackageHolding(library);
        ASSERT_FALSE(package.empty()) << "no installed package holds " << library;
        expected.push_back(package);
    }
    for (auto const& package : expected)
        EXPECT_NE(std::find(names.begin(), names.end(), package), names.end()) << package << " in " << depends;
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
