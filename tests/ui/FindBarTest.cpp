/*
 * Drives the browser's in-page search, mostly by key presses, and judges it by the engine's
 * selection, the toolkit's focus and a visible label. The page served for these tests repeats one
 * word in several cases, so a match is told by its text together with the id of its paragraph.
 * Results come some time after a key, so the tests pump the main loop until the expected state
 * appears and print the selection found if it does not.
 */
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>

namespace quorvi::test {
namespace {

class FindBarTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // The script renames the page after each key it hears, which is how a test learns that the
        // keyboard is with the page.
        Home().Serve("/words",
                     HtmlPage("Слова",
                              "<p id='first'>Alpha</p><p id='second'>beta alpha</p><p id='third'>ALPHA gamma</p>"
                              "<p id='fourth'>Ёлка</p><script>addEventListener('keydown', e => {"
                              " document.title = 'нажато ' + e.key; });</script>"),
                     "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        FocusedBrowserTest::SetUp();
        WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/words"));
        // A fatal failure in SetUp keeps the test body from running on the wrong page.
        ASSERT_TRUE(WaitForTitle(0, "Слова"));
    }

    WebKitWebView* Engine() const { return EngineViewOf(WebViewOf(0)); }

    GtkWidget* FindField() const
    {
        return Descendant(WidgetOf(WebViewOf(0)), [](GtkWidget* widget) { return GTK_IS_SEARCH_ENTRY(widget); });
    }

    bool FindFieldFocused() const
    {
        GtkWidget* focus = Focused();
        // A search entry hands the focus to the text widget inside it, so a focused descendant
        // counts as well as the entry itself.
        return focus && (focus == FindField() || gtk_widget_is_ancestor(focus, FindField()));
    }

    bool NotFoundShown() const
    {
        return Descendant(WidgetOf(WebViewOf(0)), [](GtkWidget* widget) {
            // The label may be in the tree while hidden, so only a mapped one counts as shown.
            return GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget) &&
                   std::string(gtk_label_get_text(GTK_LABEL(widget))) == "Не найдено";
        });
    }

    // The selected text of the page, and the element it is in.
    std::string Selection() const
    {
        // Gives, for instance, "alpha in second"; with nothing selected anchorNode is null and the
        // answer is " in null".
        return PageScriptResult(Engine(), "(s => s.toString() + ' in ' + (s.anchorNode && "
                                          "s.anchorNode.parentNode.id))(getSelection())");
    }
};

TEST_F(FindBarTest, TypingSelectsTheFirstMatchAndEnterAndShiftEnterMoveThroughThem)
{
    // From the address box, as from anywhere.
    Page().UrlTextBox.Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+f", [&] { return FindFieldFocused(); }));
    // Typed at once, as a person does: the field takes the first key too.
    ASSERT_TRUE(TypeText("alpha"));
    // Letter case is ignored: "alpha" stops at "Alpha" in the first paragraph, not at the exact
    // spelling in the second.
    EXPECT_TRUE(PumpUntil([&] { return Selection() == "Alpha in first"; })) << Selection();
    struct {
        char const* keys;
        char const* selection;
    } const rows[] = {
        {"Return", "alpha in second"},      {"Return", "ALPHA in third"},
        {"Return", "Alpha in first"}, // round to the first
        {"shift+Return", "ALPHA in third"}, {"shift+Return", "alpha in second"},
    };
    // Each row starts from the selection the row before it left, so their order matters: forward
    // through second, third and first, then back past the start to third and second.
    for (auto const& row : rows)
        EXPECT_TRUE(Press(row.keys, [&] { return Selection() == row.selection; }))
            << row.keys << " left " << Selection() << ", not " << row.selection;
    EXPECT_TRUE(FindFieldFocused());
    EXPECT_FALSE(NotFoundShown());
}

TEST_F(FindBarTest, WhatIsNotOnThePageIsSaidNotFound)
{
    WebViewOf(0).Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+f", [&] { return FindFieldFocused(); }));
    ASSERT_TRUE(TypeText("delta"));
    EXPECT_TRUE(PumpUntil([&] { return NotFoundShown(); }));
    // Typed back to what is there, it is found again.
    ASSERT_TRUE(PressKeys("ctrl+a"));
    // The ctrl+a before this makes "beta" replace "delta" instead of following it.
    ASSERT_TRUE(TypeText("beta"));
    EXPECT_TRUE(PumpUntil([&] { return !NotFoundShown() && Selection() == "beta in second"; })) << Selection();
    // Cyrillic, in any case (the X server here has no Cyrillic keys to type it with).
    gtk_editable_set_text(GTK_EDITABLE(FindField()), "ёЛКА");
    EXPECT_TRUE(PumpUntil([&] { return Selection() == "Ёлка in fourth"; })) << Selection();
}

TEST_F(FindBarTest, EscClosesTheFieldAndGivesTheKeyboardBackToThePage)
{
    WebViewOf(0).Focus(platform::ui::FocusState::Programmatic);
    ASSERT_TRUE(Press("ctrl+f", [&] { return FindFieldFocused(); }));
    ASSERT_TRUE(TypeText("gamma"));
    ASSERT_TRUE(PumpUntil([&] { return Selection() == "gamma in third"; })) << Selection();

    ASSERT_TRUE(Press("Escape", [&] { return !gtk_widget_get_mapped(FindField()); }));
    // The lookup starts at the focused widget itself, so this holds whether the focus is on the
    // engine's view or on something inside it; no focus at all fails.
    EXPECT_EQ(Focused() ? gtk_widget_get_ancestor(Focused(), WEBKIT_TYPE_WEB_VIEW) : nullptr, GTK_WIDGET(Engine()));
    // The page hears the next key.
    EXPECT_TRUE(Press("x", [&] { return std::string(webkit_web_view_get_title(Engine())) == "нажато x"; }));

    // Opened again, it holds what was typed, selected to type over.
    ASSERT_TRUE(Press("ctrl+f", [&] { return FindFieldFocused(); }));
    int start = 0;
    int end = 0;
    EXPECT_STREQ(gtk_editable_get_text(GTK_EDITABLE(FindField())), "gamma");
    EXPECT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(FindField()), &start, &end));
    // Bounds count characters: "gamma" has five, so all of it is selected.
    EXPECT_EQ(end - start, 5);
}

} // namespace
} // namespace quorvi::test
