/*
 * Puts a page's alert, confirm, prompt and beforeunload questions in front of the person in tab 0
 * and checks both what is shown and what the script gets back. In the first two tests the served
 * page writes its answers into document.title, prefixed with its own path, and the test polls that
 * title through the engine. Questions come and go with the message loop, so Question() looks for
 * the current one at each call and the tests wait with PumpUntil before relying on it. Keys go to
 * whatever holds the keyboard, which is why the page is focused before it is made to ask.
 */
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/PageQuestionDriver.h"
#include "support/ScriptDialogsAsked.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstring>
#include <functional>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// A page's script dialogs as the person meets them: questions of its site's
// over the page, in Russian, answered with real keys and clicks.
class ScriptDialogAnswerTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // Where the leaving test heads for. The request count of this path shows whether the
        // browser really went there, whatever the title says.
        Site().Serve("/elsewhere", HtmlPage("elsewhere", "elsewhere"), "text/html; charset=utf-8");
    }

    WebKitWebView* Engine() const { return EngineViewOf(WebViewOf(0)); }
    std::optional<PageQuestionDriver> Question() const { return PageQuestionDriver::Find(WebViewOf(0)); }
    std::string HomeHost() const { return HomeAddress().substr(std::strlen("https://")); }

    std::string EngineTitle() const
    {
        // The engine returns null while a page has no title, and a std::string must not be built
        // from null; an empty string matches none of the awaited titles.
        char const* title = webkit_web_view_get_title(Engine());
        return title ? title : "";
    }

    // The keyboard on the page, where a question takes it from.
    void FocusPage() const { gtk_widget_grab_focus(GTK_WIDGET(Engine())); }

    void TypeAddress(std::string const& address)
    {
        // The text is set in one go; only Return is pressed as a key, so the load starts from the
        // address box and not from Navigate().
        Page().UrlTextBox.Text(address);
        PressKey(Page().UrlTextBox, GDK_KEY_Return);
    }

    // Whether the engine shows a dialog of its own over the page.
    bool EngineShowsADialog() const
    {
        // Looks at the view's direct children only and goes by type name, since the engine's own
        // dialog widgets are not in its public headers. The match is case-sensitive.
        for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(Engine())); child;
             child = gtk_widget_get_next_sibling(child))
            if (std::strstr(G_OBJECT_TYPE_NAME(child), "Dialog"))
                return true;
        return false;
    }
};

TEST_F(ScriptDialogAnswerTest, EachQuestionIsAskedInRussianAndAnsweredEitherWay)
{
    enum class Kind { Alert, Confirm, Prompt };
    struct Case {
        char const* what;
        char const* ask; // the page's script
        Kind kind;
        std::function<bool(PageQuestionDriver const&)> answer;
        char const* answered; // what the script got, as text
    };
    // Both helpers return a closure that keeps only the pointer it was given, so they are to be
    // called with string literals, which outlive the table.
    auto click = [](char const* label) { return [label](PageQuestionDriver const& q) { return q.Click(label); }; };
    auto keys = [](char const* keys) { return [keys](PageQuestionDriver const&) { return PressKeys(keys); }; };
    // The last column is String() of what the call returned: alert returns nothing, hence
    // "undefined", and a cancelled prompt returns null, hence "null" and not an empty text. The
    // doubled backslash leaves \n for the script to turn into a line break.
    Case const cases[] = {
        {"an alert, Enter on its button", "alert('Привет\\nвторая строка')", Kind::Alert, keys("Return"), "undefined"},
        {"an alert, Esc", "alert('Привет\\nвторая строка')", Kind::Alert, keys("Escape"), "undefined"},
        {"a confirm, ОК", "confirm('Удалить?')", Kind::Confirm, click("ОК"), "true"},
        {"a confirm, Отмена", "confirm('Удалить?')", Kind::Confirm, click("Отмена"), "false"},
        {"a confirm, Esc", "confirm('Удалить?')", Kind::Confirm, keys("Escape"), "false"},
        {"a prompt, typed over and Enter", "prompt('Ваше имя?', 'Аня')", Kind::Prompt,
         [](PageQuestionDriver const&) { return TypeText("Boris") && PressKeys("Return"); }, "Boris"},
        {"a prompt, ОК on what it offered", "prompt('Ваше имя?', 'Аня')", Kind::Prompt, click("ОК"), "Аня"},
        {"a prompt, Отмена", "prompt('Ваше имя?', 'Аня')", Kind::Prompt, click("Отмена"), "null"},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new path for each case, such as "/asks/3". The page puts it in front of its answer, so
        // a title left by the case before, with the same answer, cannot end the wait early.
        std::string const path = "/asks/" + std::to_string(++serial);
        Home().Serve(path,
                     HtmlPage("asking", std::string("<script>addEventListener('load', () => {"
                                                    "  const answer = ") +
                                            c.ask +
                                            "; document.title = location.pathname + ': ' + String(answer);"
                                            "});</script>"),
                     "text/html; charset=utf-8");
        FocusPage();
        WebViewOf(0).Navigate(Uri(HomeAddress() + path));
        // The script stands still inside its call until it is answered, so the question stays up
        // for the checks below and the title cannot change yet.
        ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
        auto question = *Question();
        EXPECT_FALSE(EngineShowsADialog());
        EXPECT_FALSE(question.IsNotice());
        switch (c.kind) {
        case Kind::Alert:
            EXPECT_EQ(question.Text(), "Сайт " + HomeHost() + " сообщает:\nПривет\nвторая строка");
            EXPECT_EQ(question.ButtonLabels(), (std::vector<std::string>{"ОК"}));
            EXPECT_EQ(question.FocusedButton(), "ОК");
            break;
        case Kind::Confirm:
            EXPECT_EQ(question.Text(), "Сайт " + HomeHost() + " спрашивает:\nУдалить?");
            EXPECT_EQ(question.ButtonLabels(), (std::vector<std::string>{"ОК", "Отмена"}));
            EXPECT_EQ(question.FocusedButton(), "Отмена") << "a key pressed by chance refuses";
            break;
        case Kind::Prompt:
            EXPECT_EQ(question.Text(), "Сайт " + HomeHost() + " спрашивает:\nВаше имя?");
            EXPECT_EQ(question.FieldNames(), (std::vector<std::string>{"Ответ"}));
            // The typing case depends on this focus. It expects "Boris" and not "АняBoris", so the
            // offered text has to be replaced by the first key.
            EXPECT_EQ(question.FocusedField(), 0u);
            break;
        }
        ASSERT_TRUE(c.answer(question));
        // For the third case this waits for "/asks/3: true". The title is set after the call
        // returns, so it proves the answer reached the script.
        ASSERT_TRUE(PumpUntil([&] { return EngineTitle() == path + ": " + c.answered; })) << EngineTitle();
        EXPECT_FALSE(Question());
    }
}

TEST_F(ScriptDialogAnswerTest, QuestionsThePersonAnswersKeepComing)
{
    struct Case {
        char const* what;
        std::function<bool(PageQuestionDriver const&)> answer;
        char const* answers;
    };
    Case const cases[] = {
        {"ОК", [](PageQuestionDriver const& q) { return q.Click("ОК"); }, "true true true true true true"},
        {"Esc", [](PageQuestionDriver const&) { return PressKeys("Escape"); }, "false false false false false false"},
        {"Enter on the focused button", [](PageQuestionDriver const&) { return PressKeys("Return"); },
         "false false false false false false"},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Twice as many questions in a row as a page may ask unanswered.
        std::string const path = "/six-questions/" + std::to_string(++serial);
        Home().Serve(path,
                     HtmlPage("asking", "<script>addEventListener('load', () => {"
                                        "  const answers = [];"
                                        "  for (let i = 0; i < 6; ++i) answers.push(confirm('question ' + i));"
                                        "  document.title = location.pathname + ': ' + answers.join(' ');"
                                        "});</script>"),
                     "text/html; charset=utf-8");
        // Made anew for each case and before the page loads, so that its count starts with this
        // page's first question.
        ScriptDialogsAsked asked;
        FocusPage();
        WebViewOf(0).Navigate(Uri(HomeAddress() + path));
        std::string const answersGiven = path + ": ";
        auto answered = [&] { return EngineTitle().starts_with(answersGiven); };
        int shown = 0;
        while (true) {
            // Waits for the final title as well as for a question: if the page's questions were
            // cut short, the loop would end and the count below would tell, instead of the wait
            // running out.
            ASSERT_TRUE(PumpUntil([&] { return Question() || answered(); }));
            if (answered())
                break;
            ++shown;
            EXPECT_EQ(Question()->Text(), "Сайт " + HomeHost() + " спрашивает:\nquestion " + std::to_string(shown - 1));
            ASSERT_TRUE(c.answer(*Question()));
            // An answered question may still be found for a moment, and without this wait the next
            // turn could answer it twice. After the first answer it waits for a count of 2; after
            // the sixth no more come, and the title ends the wait.
            ASSERT_TRUE(PumpUntil([&] { return asked.count > shown || answered(); })) << "question " << shown;
        }
        EXPECT_EQ(shown, 6);
        EXPECT_EQ(EngineTitle(), answersGiven + c.answers);
    }
}

TEST_F(ScriptDialogAnswerTest, LeavingAPageTypedInAsksFirst)
{
    Home().Serve("/draft",
                 HtmlPage("черновик", "<input id=\"field\"><script>"
                                      "addEventListener('beforeunload', e => { e.preventDefault(); "
                                      "e.returnValue = 'the page words it'; });</script>"),
                 "text/html; charset=utf-8");
    // The wording is the browser's own. The text the page assigns to returnValue must not appear
    // in it.
    std::string const leave =
        "Сайт " + HomeHost() + " спрашивает:\nПокинуть страницу? Введённые данные могут не сохраниться.";

    // Not typed in: the page goes without a word, as before.
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/draft"));
    ASSERT_TRUE(WaitForTitle(0, "черновик"));
    // A click is a gesture on the page but leaves the field as it was, so it must not be enough to
    // bring up the question.
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(Engine())));
    int const elsewhere = Site().RequestCount("/elsewhere");
    TypeAddress(Site().Url("/elsewhere"));
    // Accepts either outcome, so that an unwanted question fails the title check at once.
    ASSERT_TRUE(PumpUntil([&] { return Question() || TitleOf(0) == "elsewhere"; }));
    EXPECT_EQ(TitleOf(0), "elsewhere");
    EXPECT_EQ(Site().RequestCount("/elsewhere"), elsewhere + 1);

    // Typed in: asked, each way.
    WebViewOf(0).Navigate(Uri(HomeAddress() + "/draft"));
    ASSERT_TRUE(WaitForTitle(0, "черновик"));
    // focus() returns undefined; the comma makes the script's result 'focused', which can be
    // compared. The field is reached by its id as a global name.
    ASSERT_EQ(PageScriptResult(Engine(), "field.focus(), 'focused'"), "focused");
    FocusPage();
    ASSERT_TRUE(TypeText("draft"));
    // Keys are handled in the page's own process, so the value is polled until the whole word is
    // there. Leaving sooner could find the field still untouched.
    ASSERT_TRUE(PumpUntil([&] { return PageScriptResult(Engine(), "field.value") == "draft"; }));

    TypeAddress(Site().Url("/elsewhere"));
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
    EXPECT_EQ(Question()->Text(), leave);
    EXPECT_EQ(Question()->ButtonLabels(), (std::vector<std::string>{"Покинуть", "Остаться"}));
    ASSERT_TRUE(Question()->Click("Остаться"));
    ASSERT_TRUE(PumpUntil([&] { return !Question(); }));
    EXPECT_EQ(PageScriptResult(Engine(), "field.value"), "draft");
    // Staying, the page is no longer being left: its questions show again.
    webkit_web_view_evaluate_javascript(Engine(), "alert('остались')", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); }));
    EXPECT_EQ(Question()->Text(), "Сайт " + HomeHost() + " сообщает:\nостались");
    ASSERT_TRUE(Question()->Click("ОК"));
    ASSERT_TRUE(PumpUntil([&] { return !Question(); }));

    TypeAddress(Site().Url("/elsewhere"));
    ASSERT_TRUE(PumpUntil([&] { return Question().has_value(); })) << "asked again: the page was not left";
    EXPECT_EQ(Question()->Text(), leave);
    ASSERT_TRUE(Question()->Click("Покинуть"));
    ASSERT_TRUE(WaitForTitle(0, "elsewhere"));
    // One request from the untouched page and one from "Покинуть". A third would mean that the
    // attempt answered with "Остаться" had gone to the server too.
    EXPECT_EQ(Site().RequestCount("/elsewhere"), elsewhere + 2);
}

} // namespace
} // namespace quorvi::test
