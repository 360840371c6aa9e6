#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <atomic>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// What shows over a page besides the page: its load's progress along the top,
// and the address of the link under the pointer at the bottom corner, each
// found the way a screen reader finds it.
class PageProgressAndHoverTest : public FocusedBrowserTest {
protected:
    // Over the tab's page, not inside the engine's own view.
    GtkWidget* OverPage(std::function<bool(GtkWidget*)> const& is) const
    {
        GtkWidget* page = GTK_WIDGET(EngineViewOf(WebViewOf(0)));
        for (GtkWidget* child = gtk_widget_get_first_child(WidgetOf(WebViewOf(0))); child;
             child = gtk_widget_get_next_sibling(child))
            if (GtkWidget* found = child == page ? nullptr : Descendant(child, is))
                return found;
        return nullptr;
    }

    static bool HasRole(GtkWidget* widget, GtkAccessibleRole role)
    {
        return gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(widget)) == role && gtk_widget_get_mapped(widget);
    }

    GtkWidget* ProgressLine() const
    {
        return OverPage([](GtkWidget* widget) { return HasRole(widget, GTK_ACCESSIBLE_ROLE_PROGRESS_BAR); });
    }

    // The text in sight over the page, if any.
    std::string ShownText() const
    {
        GtkWidget* label = OverPage(
            [](GtkWidget* widget) { return GTK_IS_LABEL(widget) && HasRole(widget, GTK_ACCESSIBLE_ROLE_LABEL); });
        return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
    }
};

TEST_F(PageProgressAndHoverTest, AThinLineAlongTheTopShowsHowFarTheLoadHasCome)
{
    static std::atomic<bool> release = false;
    LoopbackServer::Response slow;
    slow.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    slow.body = HtmlPage("медленная", std::string(64 * 1024, ' ') + "<p>конец</p>");
    slow.chunkSize = 16 * 1024;
    slow.lastPieceWaitsFor = [] { return release.load(); };
    Site().Serve("/slow", slow);
    EXPECT_FALSE(ProgressLine()) << "nothing loads";

    WebViewOf(0).Navigate(Uri(Site().Url("/slow")));
    ASSERT_TRUE(PumpUntil([&] { return ProgressLine() != nullptr; }));
    GtkWidget* line = ProgressLine();
    // Once laid out: along the whole top.
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_width(line) == gtk_widget_get_width(WidgetOf(WebViewOf(0))); }));
    EXPECT_LE(gtk_widget_get_height(line), 6) << "a thin line";
    ASSERT_TRUE(PumpUntil([&] { return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(line)) > 0; }));
    EXPECT_LT(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(line)), 1);

    release = true;
    ASSERT_TRUE(WaitForTitle(0, "медленная"));
    ASSERT_TRUE(PumpUntil([&] { return !ProgressLine(); }));
}

TEST_F(PageProgressAndHoverTest, TheLinkUnderThePointerShowsItsAddressWithoutUserInfo)
{
    std::string const port = std::to_string(Site().Port());
    Site().Serve("/links",
                 HtmlPage("ссылки", "<style>html,body{margin:0;height:100%}a{display:block;height:50vh}</style>"
                                    "<a href=\"http://anna:secret@127.0.0.1:" +
                                        port + "/%D0%BF%D1%83%D1%82%D1%8C?q=1\">ссылка</a><p>текст</p>"),
                 "text/html; charset=utf-8");
    WebViewOf(0).Navigate(Uri(Site().Url("/links")));
    ASSERT_TRUE(WaitForTitle(0, "ссылки"));
    GtkWidget* page = GTK_WIDGET(EngineViewOf(WebViewOf(0)));

    ASSERT_TRUE(MovePointerOver(page, 0.1, 0.25));
    std::string const shown = "http://127.0.0.1:" + port + "/путь?q=1";
    ASSERT_TRUE(PumpUntil([&] { return ShownText() == shown; })) << ShownText();

    ASSERT_TRUE(MovePointerOver(page, 0.5, 0.9));
    ASSERT_TRUE(PumpUntil([&] { return ShownText().empty(); })) << ShownText();
}

} // namespace
} // namespace quorvi::test
