#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/ScriptDialogsAsked.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstring>
#include <functional>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// Script dialogs that the person answers with real keys and clicks, as the
// engine shows them over the page.
class ScriptDialogAnswerTest : public FocusedBrowserTest {};

GtkWidget* ShownScriptDialog(WebKitWebView* view)
{
    for (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(view)); child;
         child = gtk_widget_get_next_sibling(child))
        if (std::strcmp(G_OBJECT_TYPE_NAME(child), "WebKitScriptDialogImpl") == 0)
            return child;
    return nullptr;
}

std::string EngineTitle(WebKitWebView* view)
{
    char const* title = webkit_web_view_get_title(view);
    return title ? title : "";
}

TEST_F(ScriptDialogAnswerTest, DialogsThePersonAnswersKeepShowing)
{
    struct Case {
        char const* what;
        std::function<bool(GtkWidget* dialog)> answer;
        char const* answers;
    };
    Case const cases[] = {
        {"Enter", [](GtkWidget*) { return PressKeys("Return"); }, "true true true true true true"},
        {"Esc", [](GtkWidget*) { return PressKeys("Escape"); }, "false false false false false false"},
        {"a click on the focused button",
         [](GtkWidget* dialog) {
             GtkWidget* button = Descendant(dialog, [](GtkWidget* widget) { return gtk_widget_has_focus(widget); });
             return button && GTK_IS_BUTTON(button) && ClickMiddleOf(button);
         },
         "true true true true true true"},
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
        WebKitWebView* view = EngineViewOf(WebViewOf(0));
        ScriptDialogsAsked asked;
        WebViewOf(0).Navigate(Uri(HomeAddress() + path));
        // The page's title gives its six answers at the end.
        std::string const answersGiven = path + ": ";
        auto answered = [&] { return EngineTitle(view).starts_with(answersGiven); };
        int shown = 0;
        while (true) {
            ASSERT_TRUE(PumpUntil([&] { return ShownScriptDialog(view) || answered(); }));
            if (answered())
                break;
            ++shown;
            ASSERT_TRUE(c.answer(ShownScriptDialog(view)));
            ASSERT_TRUE(PumpUntil([&] { return asked.count > shown || answered(); })) << "dialog " << shown;
        }
        EXPECT_EQ(shown, 6);
        EXPECT_EQ(EngineTitle(view), answersGiven + c.answers);
        EXPECT_FALSE(ShownScriptDialog(view));
    }
}

} // namespace
} // namespace quorvi::test
