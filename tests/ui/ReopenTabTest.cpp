#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/PlatformHooks.h"
#include "support/Widgets.h"

#include "platform/ui/Window.h"

#include <glib.h>
#include <sqlite3.h>
#include <webkit/webkit.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;
using Response = LoopbackServer::Response;

// Never from the cache: each load reaches the server, which counts them.
Response Fresh(std::string const& title)
{
    Response response;
    response.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    response.body = HtmlPage(title, title);
    return response;
}

// The browser's records, read and written beside it as another program would.
class Records {
public:
    Records()
    {
        char* path = g_build_filename(g_get_user_data_dir(), "org.quorvi.Browser", "records.sqlite", nullptr);
        sqlite3_open(path, &_database);
        g_free(path);
        sqlite3_busy_timeout(_database, 30000);
    }
    ~Records() { sqlite3_close(_database); }

    // The first column of the first row of `sql`, as text ("" for none).
    std::string Answer(std::string const& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        std::string answer;
        if (sqlite3_prepare_v2(_database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            answer = reinterpret_cast<char const*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return answer;
    }

    bool Run(std::string const& sql) const
    {
        return sqlite3_exec(_database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* _database = nullptr;
};

class ReopenTabTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        for (char const* name : {"a", "b", "c", "d", "e", "x0", "x", "y", "z", "refused"})
            Site().Serve(std::string("/reopen/") + name, Fresh(std::string("Страница ") + name));
        Site().Serve("/reopen/opener",
                     HtmlPage("Открывает", "<div style='position:fixed;inset:0' "
                                           "onclick=\"window.open('/reopen/closes-itself')\"></div>"),
                     "text/html; charset=utf-8");
        Site().Serve("/reopen/closes-itself",
                     HtmlPage("Закрывается", "<script>addEventListener('load', () => window.close());</script>"),
                     "text/html; charset=utf-8");
    }

    // Opens the pages one after another in a new tab, selected.
    uint32_t Open(std::vector<std::string> const& names)
    {
        uint32_t index = Page().TabsPivot.Items().Size();
        for (std::string const& name : names) {
            if (index == Page().TabsPivot.Items().Size())
                Page().AddNewTab(Site().Url("/reopen/" + name));
            else
                WebViewOf(index).Navigate(Uri(Site().Url("/reopen/" + name)));
            EXPECT_TRUE(WaitForTitle(index, "Страница " + name)) << name;
        }
        return index;
    }

    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (uint32_t index = 0; index < Page().TabsPivot.Items().Size(); ++index)
            titles.push_back(TitleOf(index));
        return titles;
    }

    double Zoom(uint32_t index) const { return webkit_web_view_get_zoom_level(EngineViewOf(WebViewOf(index))); }

    int Loads(std::string const& name) const { return Site().RequestCount("/reopen/" + name); }

    // Closes the window as the program does at its end, and starts anew on
    // the same records: one home tab.
    void Restart()
    {
        platform::ui::Window::Current().Close();
        _page.reset();
        _app.reset();
        PumpPending();
        FocusedBrowserTest::SetUp();
    }
};

TEST_F(ReopenTabTest, ClosedTabsComeBackOneByOneAtTheirPlacesWithTheirHistoryAndZoom)
{
    uint32_t first = Open({"a", "b"});
    webkit_web_view_set_zoom_level(EngineViewOf(WebViewOf(first)), 1.5);
    uint32_t second = Open({"c", "d"});
    webkit_web_view_set_zoom_level(EngineViewOf(WebViewOf(second)), 0.75);
    Open({"e"});
    // One by the key, one by its close button.
    Page().TabsPivot.SelectedIndex(int32_t(first));
    ASSERT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == 3; }));
    Click(CloseButtonOf(Tab(1)));
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Домашняя", "Страница e"}));

    struct Reopened {
        std::vector<std::string> strip;
        std::string shown;
        std::string before;
        double zoom;
    };
    Reopened const reopened[] = {
        {{"Домашняя", "Страница d", "Страница e"}, "d", "c", 0.75},
        // The one before, gone back meanwhile, now after it.
        {{"Домашняя", "Страница b", "Страница c", "Страница e"}, "b", "a", 1.5},
    };
    for (Reopened const& expected : reopened) {
        int const loads = Loads(expected.shown);
        ASSERT_TRUE(Press("ctrl+shift+t", [&] { return Titles() == expected.strip; })) << expected.shown;
        EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 1);
        // Its page loads once, in sight, with its zoom.
        EXPECT_TRUE(PumpUntil([&] { return Loads(expected.shown) == loads + 1 && !IsUnloaded(WebViewOf(1)); }));
        EXPECT_TRUE(PumpUntil([&] { return Page().UrlTextBox.Text() == Site().Url("/reopen/" + expected.shown); }))
            << Page().UrlTextBox.Text();
        EXPECT_DOUBLE_EQ(Zoom(1), expected.zoom);
        // Back goes to the page before it.
        EXPECT_TRUE(Press("alt+Left", [&] { return TitleOf(1) == "Страница " + expected.before; })) << expected.before;
    }
}

TEST_F(ReopenTabTest, ATabTheBrowserClosedItselfIsNotReopened)
{
    uint32_t closed = Open({"a"});
    ASSERT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == closed; }));
    // A page's own tab, gone as its page closes its window.
    uint32_t opener = Page().TabsPivot.Items().Size();
    Page().AddNewTab(Site().Url("/reopen/opener"));
    ASSERT_TRUE(WaitForTitle(opener, "Открывает"));
    ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineViewOf(WebViewOf(opener)))));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == opener + 2; }));
    ASSERT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == opener + 1; }));

    ASSERT_TRUE(Press("ctrl+shift+t", [&] { return Page().TabsPivot.Items().Size() == opener + 2; }));
    EXPECT_TRUE(WaitForTitle(closed, "Страница a"));
    EXPECT_EQ(TitleOf(opener + 1), "Открывает");
}

TEST_F(ReopenTabTest, TheFirstReopeningAfterAStartBringsBackTheLastSessionLoadingOnlyTheSelectedTab)
{
    Open({"x0", "x"});
    Open({"y"});
    Open({"z"});
    Page().TabsPivot.SelectedIndex(2);
    // Written a second after a change, without the window closing.
    Records records;
    EXPECT_TRUE(PumpUntil([&] {
        return records.Answer("SELECT title FROM session_tabs WHERE selected = 1 ORDER BY run DESC") == "Страница y";
    }));

    Restart();
    ASSERT_EQ(Titles(), (std::vector<std::string>{"Домашняя"}));
    std::map<std::string, int> loads{{"x", Loads("x")}, {"y", Loads("y")}, {"z", Loads("z")}};
    int const homeLoads = Home().RequestCount("/");
    ASSERT_TRUE(Press("ctrl+shift+t", [&] { return Page().TabsPivot.Items().Size() == 5; }));
    // In their order after the home tab of now, each named by its kept title.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Домашняя", "Домашняя", "Страница x", "Страница y", "Страница z"}));
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 3);
    EXPECT_TRUE(PumpUntil([&] { return Loads("y") == loads["y"] + 1; }));
    EXPECT_TRUE(PumpUntil([&] { return Page().UrlTextBox.Text() == Site().Url("/reopen/y"); }));
    // The others wait to be shown.
    EXPECT_FALSE(PumpUntil(
        [&] { return Loads("x") != loads["x"] || Loads("z") != loads["z"] || Home().RequestCount("/") != homeLoads; },
        std::chrono::seconds(2)));
    EXPECT_TRUE(IsUnloaded(WebViewOf(2)));
    Page().TabsPivot.SelectedIndex(2);
    EXPECT_TRUE(PumpUntil([&] { return Loads("x") == loads["x"] + 1 && !IsUnloaded(WebViewOf(2)); }));
    EXPECT_EQ(Page().UrlTextBox.Text(), Site().Url("/reopen/x"));
    EXPECT_TRUE(Press("alt+Left", [&] { return TitleOf(2) == "Страница x0"; }));

    // Once is all: the next press has nothing closed to bring back.
    ASSERT_TRUE(Press("ctrl+shift+t", [] { return true; }));
    EXPECT_FALSE(PumpUntil([&] { return Page().TabsPivot.Items().Size() != 5; }, std::chrono::seconds(1)));
}

TEST_F(ReopenTabTest, AKeptHistoryTheEngineRefusesBringsTheTabBackToItsAddress)
{
    // A last session written by another run, its history damaged.
    Records records;
    ASSERT_TRUE(records.Run("INSERT INTO session_tabs (run, position, address, title, state, zoom, selected) "
                            "VALUES (0, 0, '" +
                            Site().Url("/reopen/refused") + "', 'Испорчена', X'00FF13', 1, 1)"))
        << records.Answer("SELECT sql FROM sqlite_master WHERE name = 'session_tabs'");
    int const loads = Loads("refused");
    ASSERT_TRUE(Press("ctrl+shift+t", [&] { return Page().TabsPivot.Items().Size() == 2; }));
    EXPECT_TRUE(WaitForTitle(1, "Страница refused"));
    EXPECT_EQ(Loads("refused"), loads + 1);
    EXPECT_EQ(Page().UrlTextBox.Text(), Site().Url("/reopen/refused"));
    EXPECT_FALSE(WebViewOf(1).CanGoBack());
}

} // namespace
} // namespace quorvi::test
