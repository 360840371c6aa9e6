#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "support/HtmlPage.h"
#include "support/OwnPageFixture.h"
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
class HistoryPageTest : public OwnPageTest {
protected:
    void SetUp() override
    {
        OwnPageTest::SetUp();
        Store::Browser().ClearHistory();
        Store::Browser().RecordVisit(Shown("/python"), "Welcome to Python");
        Store::Browser().RecordVisit(Shown("/dictionary"), "Словарь");
        ASSERT_EQ(Visits().size(), 2u);
    }

    std::vector<Visit> Visits() const
    {
        return StoreAnswer<std::vector<Visit>>([](auto answer) { Store::Browser().ListVisits("", 100, answer); });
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
