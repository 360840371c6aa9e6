#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "support/HtmlPage.h"
#include "support/OwnPageFixture.h"
#include "support/PageQuestionDriver.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::records::Bookmark;
using platform::records::Store;

// Ctrl+D bookmarks the page or takes its bookmark away, saying which over
// the page; Ctrl+Shift+O lists the bookmarks as a page of the browser's own.
class BookmarksTest : public OwnPageTest {
protected:
    static void SetUpTestSuite()
    {
        FocusedBrowserTest::SetUpTestSuite();
        Site().Serve("/python", HtmlPage("Welcome to Python", "python"), "text/html; charset=utf-8");
        Site().Serve("/dictionary", HtmlPage("Словарь", "words"), "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        OwnPageTest::SetUp();
        for (Bookmark const& bookmark : Bookmarks())
            Store::Browser().DeleteBookmark(bookmark.id);
        ASSERT_TRUE(Bookmarks().empty());
    }

    std::vector<Bookmark> Bookmarks() const
    {
        return StoreAnswer<std::vector<Bookmark>>([](auto answer) { Store::Browser().ListBookmarks("", 100, answer); });
    }

    // Presses Ctrl+D and waits for the note to say `said`.
    bool NoteAfterCtrlD(std::string const& said) const
    {
        return Press("ctrl+d", [&] {
            auto note = PageQuestionDriver::Find(WebViewOf(0));
            return note && note->IsNotice() && note->Text() == said;
        });
    }
};

TEST_F(BookmarksTest, CtrlDBookmarksThePageAndAgainTakesTheBookmarkAwaySayingWhichOverThePage)
{
    Open(Site().Url("/python"));
    ASSERT_TRUE(PumpUntil([&] { return TitleOf(0) == "Welcome to Python"; }));
    ASSERT_TRUE(NoteAfterCtrlD("Страница добавлена в закладки"));
    std::vector<Bookmark> kept = Bookmarks();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].address, Shown("/python"));
    EXPECT_EQ(kept[0].title, "Welcome to Python");
    auto note = PageQuestionDriver::Find(WebViewOf(0));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->ButtonLabels(), std::vector<std::string>{"Закрыть"});

    // The same note tells the second press: no second one waits behind it.
    ASSERT_TRUE(NoteAfterCtrlD("Закладка удалена"));
    EXPECT_TRUE(Bookmarks().empty());
    ASSERT_TRUE(PageQuestionDriver::Find(WebViewOf(0))->Click("Закрыть"));
    EXPECT_TRUE(PumpUntil([&] { return !PageQuestionDriver::Find(WebViewOf(0)); }));

    // A page of the browser's own is no bookmark, and the person hears so.
    ASSERT_TRUE(Press("ctrl+h", [&] { return TitleOf(0) == "История"; }));
    ASSERT_TRUE(NoteAfterCtrlD("Эту страницу нельзя добавить в закладки"));
    EXPECT_TRUE(Bookmarks().empty());
}

TEST_F(BookmarksTest, CtrlShiftOListsTheBookmarksWhichItSearchesAndDeletesOnlyByItsOwnLinks)
{
    Store::Browser().ToggleBookmark(Shown("/python"), "Welcome to Python", {});
    Store::Browser().ToggleBookmark(Shown("/dictionary"), "Словарь", {});
    ASSERT_EQ(Bookmarks().size(), 2u);

    ASSERT_TRUE(Press("ctrl+shift+o", [&] { return TitleOf(0) == "Закладки"; }));
    std::string text = Text();
    EXPECT_NE(text.find("Welcome to Python"), std::string::npos) << text;
    EXPECT_NE(text.find("Словарь"), std::string::npos) << text;
    // Newest first.
    EXPECT_LT(text.find("Словарь"), text.find("Welcome to Python")) << text;

    // The search field's form, sent: words in the other layout find the page too.
    Open("quorvi-page://bookmarks/?q=ckjdfhm");
    text = Text();
    EXPECT_NE(text.find("Словарь"), std::string::npos) << text;
    EXPECT_EQ(text.find("Python"), std::string::npos) << text;
    Open("quorvi-page://bookmarks/?q=nothing-like-it");
    EXPECT_NE(Text().find("Ничего не найдено."), std::string::npos) << Text();

    // A link from anywhere else, without the page's key, deletes nothing.
    Open("quorvi-page://bookmarks/delete?bookmark=" + std::to_string(Bookmarks()[0].id));
    EXPECT_EQ(Bookmarks().size(), 2u);

    // The page's own link does, and the page opens the bookmarked one.
    Open("quorvi-page://bookmarks/");
    std::string deleteOne = PageScriptResult(View(), "document.querySelector('a.delete').href");
    ASSERT_NE(deleteOne.find("key="), std::string::npos) << deleteOne;
    Open(deleteOne);
    std::vector<Bookmark> left = Bookmarks();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "Welcome to Python");
    EXPECT_EQ(PageScriptResult(View(), "document.querySelector('li a').href"), Site().Url("/python"));
    Open(PageScriptResult(View(), "document.querySelector('li a').href"));
    EXPECT_EQ(TitleOf(0), "Welcome to Python");
}

} // namespace
} // namespace quorvi::test
