#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::records::Store;
using platform::records::Visit;

// Ctrl+H: the history as a page of the browser's own, which searches and
// deletes through its own addresses, without a script.
class HistoryPageTest : public FocusedBrowserTest {
protected:
    void SetUp() override
    {
        FocusedBrowserTest::SetUp();
        Store::Browser().ClearHistory();
        Store::Browser().RecordVisit(Shown("/python"), "Welcome to Python");
        Store::Browser().RecordVisit(Shown("/dictionary"), "Словарь");
        ASSERT_EQ(Visits().size(), 2u);
    }

    static std::string Shown(std::string const& path)
    {
        return platform::foundation::UriDisplayForm(Site().Url(path)).value_or("");
    }

    std::vector<Visit> Visits() const
    {
        std::optional<std::vector<Visit>> visits;
        Store::Browser().ListVisits("", 100, [&](std::vector<Visit> found) { visits = std::move(found); });
        EXPECT_TRUE(PumpUntil([&] { return visits.has_value(); }));
        return visits.value_or(std::vector<Visit>{});
    }

    WebKitWebView* View() const { return EngineViewOf(WebViewOf(0)); }
    std::string Text() const { return PageScriptResult(View(), "document.body.innerText"); }

    // Loads one of the page's addresses and waits for the page to show it.
    void Open(std::string const& address) const
    {
        bool completed = false;
        auto token = WebViewOf(0).NavigationCompleted([&](auto const&, auto const&) { completed = true; });
        webkit_web_view_load_uri(View(), address.c_str());
        EXPECT_TRUE(PumpUntil([&] { return completed; })) << address;
        WebViewOf(0).NavigationCompleted(token);
    }
};

TEST_F(HistoryPageTest, CtrlHListsTheVisitsWhichItSearchesAndDeletesOnlyByItsOwnLinks)
{
    ASSERT_TRUE(Press("ctrl+h", [&] { return TitleOf(0) == "История"; }));
    std::string text = Text();
    EXPECT_NE(text.find("Welcome to Python"), std::string::npos) << text;
    EXPECT_NE(text.find("Словарь"), std::string::npos) << text;
    // The history page itself is no visit.
    EXPECT_EQ(Visits().size(), 2u);

    // The search field's form, sent: words in the other layout find the page too.
    Open("quorvi-page://history/?q=ckjdfhm");
    text = Text();
    EXPECT_NE(text.find("Словарь"), std::string::npos) << text;
    EXPECT_EQ(text.find("Python"), std::string::npos) << text;

    // A link from anywhere else, without the page's key, deletes nothing.
    Open("quorvi-page://history/clear");
    EXPECT_EQ(Visits().size(), 2u);
    Open("quorvi-page://history/delete?visit=" + std::to_string(Visits()[0].id));
    EXPECT_EQ(Visits().size(), 2u);

    // The page's own links do.
    std::string deleteOne = PageScriptResult(View(), "document.querySelector('a.delete').href");
    ASSERT_NE(deleteOne.find("key="), std::string::npos) << deleteOne;
    Open(deleteOne);
    std::vector<Visit> left = Visits();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "Welcome to Python");
    std::string clearAll =
        PageScriptResult(View(), "[...document.links].find(a => a.textContent == 'Очистить историю').href");
    ASSERT_NE(clearAll.find("/clear?key="), std::string::npos) << clearAll;
    Open(clearAll);
    EXPECT_TRUE(Visits().empty());
    EXPECT_NE(Text().find("История пуста."), std::string::npos) << Text();
}

} // namespace
} // namespace quorvi::test
