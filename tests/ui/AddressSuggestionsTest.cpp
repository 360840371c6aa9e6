#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/OlderToolkitCalls.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"
#include "support/WindowManagerStandIn.h"

#include "platform/ui/CurrentWindow.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using platform::records::Store;

// The address box's suggestions from the history, by real typing and real
// keys through the X server; the history itself seeded beforehand.
class AddressSuggestionsTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        for (char const* path : {"/python", "/os", "/dictionary", "/other"})
            Site().Serve(path, HtmlPage(path + 1, path + 1), "text/html; charset=utf-8");
        // Shows, and never ends loading.
        LoopbackServer::Response endless;
        endless.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        endless.body = HtmlPage("endless", "endless") + std::string(4096, ' ');
        endless.chunkSize = 1024;
        endless.lastPieceWaitsFor = [] { return false; };
        Site().Serve("/endless", endless);
        // A click anywhere opens a tab of the page's own.
        Home().Serve("/opener",
                     HtmlPage("opener", "<div style=\"width:100vw;height:100vh\" onclick=\"window.open('/opened')\">"
                                        "</div>"),
                     "text/html; charset=utf-8");
        Home().Serve("/opened", HtmlPage("opened", "opened"), "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        FocusedBrowserTest::SetUp();
        // Only what the case seeds: the home page the browser loaded is
        // forgotten.
        Store::Browser().ClearHistory();
        for (int i = 0; i < 3; ++i)
            Store::Browser().RecordVisit(Shown("/python"), "Welcome to Python");
        Store::Browser().RecordVisit(Shown("/os"), "os — Python 3.11");
        Store::Browser().RecordVisit(Shown("/dictionary"), "Словарь");
        Store::Browser().RecordVisit(Shown("/other"), "Nothing");
        bool done = false;
        Store::Browser().WhenDone([&] { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }

    static std::string Shown(std::string const& path)
    {
        return platform::foundation::UriDisplayForm(Site().Url(path)).value_or("");
    }

    GtkWidget* Entry() const { return WidgetOf(Page().UrlTextBox); }
    GtkWidget* Popover() const
    {
        for (GtkWidget* child = gtk_widget_get_first_child(Entry()); child; child = gtk_widget_get_next_sibling(child))
            if (GTK_IS_POPOVER(child))
                return child;
        return nullptr;
    }
    bool ListShows() const { return Popover() && gtk_widget_get_visible(Popover()); }
    GtkListBox* List() const
    {
        return GTK_LIST_BOX(Descendant(Popover(), [](GtkWidget* w) { return GTK_IS_LIST_BOX(w); }));
    }

    // The addresses the list shows, in order (each row's last line; the
    // rows an answer leaves unused are hidden).
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> addresses;
        if (!ListShows())
            return addresses;
        for (int i = 0; GtkListBoxRow* row = gtk_list_box_get_row_at_index(List(), i); ++i) {
            if (!gtk_widget_get_visible(GTK_WIDGET(row)))
                continue;
            GtkWidget* lines = gtk_list_box_row_get_child(row);
            addresses.push_back(gtk_label_get_text(GTK_LABEL(gtk_widget_get_last_child(lines))));
        }
        return addresses;
    }

    std::string Box() const { return Page().UrlTextBox.Text(); }

    // A real click in the middle of a row of the list, which is a surface of
    // its own, placed against the window's (at the screen's origin).
    static bool ClickOnRow(GtkWidget* row)
    {
        // Once it is laid out on its surface.
        if (!PumpUntil([&] { return gtk_widget_get_mapped(row) && gtk_widget_get_height(row) > 0; }))
            return false;
        PumpPending();
        GtkNative* list = gtk_widget_get_native(row);
        graphene_point_t middle =
            GRAPHENE_POINT_INIT(float(gtk_widget_get_width(row)) / 2, float(gtk_widget_get_height(row)) / 2);
        graphene_point_t inList;
        if (!gtk_widget_compute_point(row, GTK_WIDGET(list), &middle, &inList))
            return false;
        double shadowX = 0;
        double shadowY = 0;
        gtk_native_get_surface_transform(list, &shadowX, &shadowY);
        GdkPopup* popup = GDK_POPUP(gtk_native_get_surface(list));
        int x = gdk_popup_get_position_x(popup) + int(shadowX + inList.x);
        int y = gdk_popup_get_position_y(popup) + int(shadowY + inList.y);
        return bool(RunProgram({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    }

    void Type(std::string const& text) const
    {
        ASSERT_TRUE(ClickMiddleOf(Entry()));
        ASSERT_TRUE(PressKeys("ctrl+a BackSpace"));
        ASSERT_TRUE(PumpUntil([&] { return Box().empty(); }));
        // xdotool cannot type letters beyond ASCII under Xvfb: those come
        // as an input method's text does, into the focused box.
        if (g_str_is_ascii(text.c_str())) {
            ASSERT_TRUE(TypeText(text));
        } else {
            int at = 0;
            gtk_editable_insert_text(GTK_EDITABLE(Entry()), text.c_str(), -1, &at);
        }
        ASSERT_TRUE(PumpUntil([&] { return Box() == text; })) << Box();
    }
};

TEST_F(AddressSuggestionsTest, TypedWordsListTheOftenVisitedFirstInEitherLayout)
{
    struct {
        char const* typed;
        std::vector<std::string> listed;
    } const rows[] = {
        {"python", {Shown("/python"), Shown("/os")}},
        {"знерщт", {Shown("/python"), Shown("/os")}},
        {"PYTHON 3.11", {Shown("/os")}},
        {"ckjdfhm", {Shown("/dictionary")}},
        {"словарь", {Shown("/dictionary")}},
        {"СЛОВ", {Shown("/dictionary")}},
        {"other", {Shown("/other")}},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.typed);
        Type(row.typed);
        EXPECT_TRUE(PumpUntil([&] { return Listed() == row.listed; })) << testing::PrintToString(Listed());
    }
    Type("nothing like it");
    EXPECT_TRUE(PumpUntil([&] { return !ListShows(); }));
}

TEST_F(AddressSuggestionsTest, TypingOnIntoAWholeListNarrowsItAtOnceAndTheListsSurfaceIsReadyBeforeTheFirstKey)
{
    // The box has the keyboard from the start: the list's surface is made
    // before anything is typed.
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_realized(Popover()); }));
    EXPECT_FALSE(ListShows());
    Type("python");
    ASSERT_TRUE(PumpUntil([&] { return Listed().size() == 2; }));
    // These two are all that "python" finds: a longer text's list is known
    // before the store answers, without a turn of the main loop.
    int at = 6;
    gtk_editable_insert_text(GTK_EDITABLE(Entry()), " 3.11", -1, &at);
    EXPECT_EQ(Listed(), std::vector<std::string>{Shown("/os")});
    at = 11;
    gtk_editable_insert_text(GTK_EDITABLE(Entry()), "q", -1, &at);
    EXPECT_FALSE(ListShows());
    // The store's answers agree.
    bool answered = false;
    Store::Browser().WhenDone([&] { answered = true; });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    EXPECT_FALSE(ListShows());
    // Taking the letter away asks the store again.
    gtk_editable_delete_text(GTK_EDITABLE(Entry()), 11, 12);
    EXPECT_TRUE(PumpUntil([&] { return Listed() == std::vector<std::string>{Shown("/os")}; }));
    // Closed before the window goes, as the other cases leave it.
    EXPECT_TRUE(Press("Escape", [&] { return !ListShows(); }));
}

TEST_F(AddressSuggestionsTest, DownAndUpChooseEscClosesLeavingTheTypedTextAndEnterGoes)
{
    Type("python");
    ASSERT_TRUE(PumpUntil([&] { return Listed().size() == 2; }));
    ASSERT_TRUE(Press("Down", [&] { return Box() == Shown("/python"); }));
    ASSERT_TRUE(Press("Down", [&] { return Box() == Shown("/os"); }));
    ASSERT_TRUE(Press("Up", [&] { return Box() == Shown("/python"); }));
    ASSERT_TRUE(Press("Escape", [&] { return !ListShows(); }));
    EXPECT_EQ(Box(), "python");
    EXPECT_TRUE(HasFocusWithin(Page().UrlTextBox));

    // Typing again brings the list back; Enter goes where the box says.
    ASSERT_TRUE(TypeText("-"));
    ASSERT_TRUE(PressKeys("BackSpace"));
    ASSERT_TRUE(PumpUntil([&] { return Listed().size() == 2; }));
    ASSERT_TRUE(Press("Down Down", [&] { return Box() == Shown("/os"); }));
    ASSERT_TRUE(Press("Return", [&] { return TitleOf(0) == "os"; }));
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(Site().RequestCount("/os"), 1);
    EXPECT_EQ(Site().RequestCount("/python"), 0);
    EXPECT_EQ(Home().RequestCount("/search"), 0);
}

TEST_F(AddressSuggestionsTest, EscWhileAPageLoadsClosesTheSuggestionsFirstAndThenStopsTheLoad)
{
    WebViewOf(0).Navigate(platform::foundation::Uri(Site().Url("/endless")));
    auto loading = [&] { return webkit_web_view_is_loading(EngineViewOf(WebViewOf(0))); };
    ASSERT_TRUE(PumpUntil([&] { return loading() && Site().RequestCount("/endless") == 1; }));
    Type("python");
    ASSERT_TRUE(PumpUntil([&] { return Listed().size() == 2; }));
    ASSERT_TRUE(Press("Escape", [&] { return !ListShows(); }));
    EXPECT_TRUE(loading());
    EXPECT_EQ(Box(), "python");
    ASSERT_TRUE(Press("Escape", [&] { return !loading(); }));
}

TEST_F(AddressSuggestionsTest, AClickOnASuggestionGoesToIt)
{
    Type("ckjdfhm");
    // The answer to the last key in, the list as it stays.
    bool answered = false;
    Store::Browser().WhenDone([&] { answered = true; });
    ASSERT_TRUE(PumpUntil([&] { return answered && Listed().size() == 1; }));
    ASSERT_TRUE(ClickOnRow(GTK_WIDGET(gtk_list_box_get_row_at_index(List(), 0))));
    ASSERT_TRUE(WaitForTitle(0, "dictionary"));
    EXPECT_FALSE(ListShows());
    EXPECT_EQ(Site().RequestCount("/dictionary"), 1);
}

// Whatever ends the list's box, its tab or its window while the list shows
// ends the list with them: no complaint of the toolkit, no X error, no
// crash, up to the window's end (the fixture's, as the program's shutdown
// ends it). A critical is fatal from the list's showing on.
class AddressSuggestionsEndingTest;
struct Ending {
    char const* name;
    // What the window shows before the person types, when not its one tab.
    void (AddressSuggestionsEndingTest::*before)();
    void (AddressSuggestionsEndingTest::*end)();
};

void PrintTo(Ending const& ending, std::ostream* out)
{
    *out << ending.name;
}

class AddressSuggestionsEndingTest : public AddressSuggestionsTest, public testing::WithParamInterface<Ending> {
protected:
    void TearDown() override
    {
        AddressSuggestionsTest::TearDown();
        PumpPending();
        g_log_set_always_fatal(_before);
    }

    void CriticalsFatal() { _before = g_log_set_always_fatal(GLogLevelFlags(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL)); }

    static GtkWindow* BrowserWindow() { return platform::ui::detail::CurrentGtkWindow(); }

    bool BoxInSight() const
    {
        GdkSurface* window = gtk_native_get_surface(GTK_NATIVE(BrowserWindow()));
        return gtk_widget_get_mapped(Entry()) && gdk_surface_get_mapped(window) &&
               !(gdk_toplevel_get_state(GDK_TOPLEVEL(window)) & GDK_TOPLEVEL_STATE_MINIMIZED);
    }

public:
    void AnotherTabBeside()
    {
        Page().AddNewTab(HomeAddress());
        ASSERT_TRUE(WaitForTitle(1, "Домашняя"));
        Page().TabsPivot.SelectedIndex(0);
    }
    // In front, the person typing in its box.
    void ATabThePageOpened()
    {
        WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/opener"));
        ASSERT_TRUE(WaitForTitle(0, "opener"));
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(EngineViewOf(WebViewOf(0)))));
        ASSERT_TRUE(WaitForTitle(1, "opened"));
        ASSERT_EQ(Page().TabsPivot.SelectedIndex(), 1);
    }

    void WindowManagersClose()
    {
        GtkWindow* window = BrowserWindow();
        RequestCloseAsWindowManager(window);
        EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_realized(GTK_WIDGET(window)); }));
    }
    void ProgramsEnd() {}
    void CtrlWBesideAnotherTab()
    {
        EXPECT_TRUE(Press("ctrl+w", [&] { return Page().TabsPivot.Items().Size() == 1; }));
        EXPECT_FALSE(ListShows());
        // The typing went with its tab.
        EXPECT_EQ(Box(), platform::foundation::UriDisplayForm(HomeAddress() + "/").value_or(""));
    }
    void CtrlWOnTheOnlyTab()
    {
        WebKitWebView* view = EngineViewOf(WebViewOf(0));
        EXPECT_TRUE(Press("ctrl+w", [&] { return EngineViewOf(WebViewOf(0)) != view; }));
        EXPECT_FALSE(ListShows());
    }
    void PagesWindowClose()
    {
        PageScriptResult(EngineViewOf(WebViewOf(1)), "window.close(), 'closing'");
        EXPECT_TRUE(PumpUntil([&] { return Page().TabsPivot.Items().Size() == 1; }));
        EXPECT_FALSE(ListShows());
    }
    void F11()
    {
        EXPECT_TRUE(Press("F11", [&] { return gtk_window_is_fullscreen(BrowserWindow()); }));
    }
    void WindowUnmapped()
    {
        GtkWidget* window = GTK_WIDGET(BrowserWindow());
        EXPECT_TRUE(RunProgram({"xdotool", "windowunmap", std::to_string(XWindowOf(GTK_NATIVE(window)))}));
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
        EXPECT_TRUE(
            PumpUntil([&] { return gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED; }));
        // Not left over other windows.
        EXPECT_TRUE(PumpUntil([&] { return !ListShows(); }));
    }

private:
    GLogLevelFlags _before = GLogLevelFlags(G_LOG_FATAL_MASK);
    WindowManagerStandIn _windowManager;
};

TEST_P(AddressSuggestionsEndingTest, TheListEndsCleanlyWithWhatEndsIt)
{
    if (GetParam().before)
        (this->*GetParam().before)();
    if (HasFatalFailure())
        return;
    Type("python");
    ASSERT_TRUE(PumpUntil([&] { return Listed().size() == 2; }));
    // The store's answer to the last key still on its way as it ends.
    int at = 6;
    gtk_editable_insert_text(GTK_EDITABLE(Entry()), " 3.11", -1, &at);
    ASSERT_EQ(Listed(), std::vector<std::string>{Shown("/os")});
    CriticalsFatal();
    (this->*GetParam().end)();
    bool answered = false;
    Store::Browser().WhenDone([&] { answered = true; });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    PumpPending();
    EXPECT_TRUE(!ListShows() || BoxInSight());
}

using T = AddressSuggestionsEndingTest;
Ending const endings[] = {
    {"WindowManagersClose", nullptr, &T::WindowManagersClose},
    {"ProgramsEnd", nullptr, &T::ProgramsEnd},
    {"CtrlWBesideAnotherTab", &T::AnotherTabBeside, &T::CtrlWBesideAnotherTab},
    {"CtrlWOnTheOnlyTab", nullptr, &T::CtrlWOnTheOnlyTab},
    {"PagesWindowClose", &T::ATabThePageOpened, &T::PagesWindowClose},
    {"F11", nullptr, &T::F11},
    {"WindowUnmapped", nullptr, &T::WindowUnmapped},
};

INSTANTIATE_TEST_SUITE_P(Endings, AddressSuggestionsEndingTest, testing::ValuesIn(endings),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvi::test
