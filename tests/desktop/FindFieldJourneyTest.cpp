// The find field as a screen-reader user meets it in the installed browser:
// opened by Ctrl+F, heard by its Russian name, saying so when nothing
// matches, and closed by Esc with the keyboard back on the page.

#include "desktop/InstalledBrowser.h"

#include "support/HtmlPage.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvi::test {
namespace {

class FindFieldJourney : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTrustTestCertificates())
            GTEST_SKIP() << "needs root, to trust the loopback certificate inside a private mount namespace";
        Search().Serve("/", HtmlPage("Домашняя", "Alpha beta gamma"), "text/html; charset=utf-8");
        std::string host = "127.0.0.1:" + std::to_string(Search().Port());
        _browser = std::make_unique<BrowserProcess>(PackagedBrowser(), host, Search().Certificate());
        _window = _browser->MainWindow();
        ASSERT_TRUE(_window) << "no window came up";
        ASSERT_TRUE(
            PumpUntil([&] { return bool(_window.Find(ATSPI_ROLE_PAGE_TAB, "Домашняя")); }, std::chrono::seconds(30)));
        ASSERT_TRUE(_browser->FocusMainWindow());
    }

    void TearDown() override { _browser.reset(); }

    static LoopbackServer& Search()
    {
        static LoopbackServer server(LoopbackServer::Security::SelfSignedTls);
        return server;
    }

    // The focused node, once it is the one named `name`.
    Accessible WaitForFocusOn(std::string const& name) const
    {
        Accessible focused;
        PumpUntil([&] { return (focused = _window.Focused()) && focused.Name() == name; }, std::chrono::seconds(10));
        return focused;
    }

    std::unique_ptr<BrowserProcess> _browser;
    Accessible _window;
};

TEST_F(FindFieldJourney, CtrlFOpensANamedFieldThatSaysWhenNothingMatchesAndEscClosesIt)
{
    ASSERT_TRUE(PressKeys("ctrl+f"));
    Accessible field = WaitForFocusOn("Найти на странице");
    ASSERT_TRUE(field) << Describe(_window.Focused());
    EXPECT_EQ(field.Role(), ATSPI_ROLE_ENTRY) << Describe(field);

    ASSERT_TRUE(TypeText("delta"));
    EXPECT_TRUE(PumpUntil([&] { return field.Description() == "Не найдено"; }, std::chrono::seconds(10)))
        << field.Description();
    EXPECT_TRUE(_window.Find(ATSPI_ROLE_LABEL, "Не найдено"));
    EXPECT_TRUE(_window.Find(ATSPI_ROLE_PUSH_BUTTON, "Закрыть поиск"));

    ASSERT_TRUE(PressKeys("Escape"));
    EXPECT_EQ(WaitForFocusOn(WebViewName).Name(), WebViewName) << Describe(_window.Focused());
    EXPECT_TRUE(
        PumpUntil([&] { return !_window.Find(ATSPI_ROLE_ENTRY, "Найти на странице"); }, std::chrono::seconds(10)));
}

} // namespace
} // namespace quorvi::test
