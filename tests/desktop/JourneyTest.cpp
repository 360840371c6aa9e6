// A person's journeys through the installed browser: started as from the
// menu, driven only by real key presses (xdotool) and by what a screen
// reader reaches (the AT-SPI tree), against a loopback server playing the
// search host. Each step checks what that person would see or hear.

#include "desktop/InstalledBrowser.h"

#include "platform/PackageIdentity.h"
#include "support/DownloadsFolder.h"
#include "support/HtmlPage.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"
#include "support/OlderToolkitCalls.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// After the test framework: the X headers define None.
#include <glib/gstdio.h>

#include <memory>
#include <sstream>

namespace quorvi::test {
namespace {

bool HasCyrillic(std::string const& text)
{
    for (char const* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        if (c >= 0x0400 && c <= 0x04FF)
            return true;
    }
    return false;
}

class Journey : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Search().Serve("/", HtmlPage("Домашняя", "Домашняя"), "text/html; charset=utf-8");
        Search().Serve("/search", HtmlPage("Поиск", "Поиск"), "text/html; charset=utf-8");
        Search().Serve("/page", HtmlPage("Страница", "Страница"), "text/html; charset=utf-8");
        Search().Serve("/second", HtmlPage("Вторая", "Вторая"), "text/html; charset=utf-8");
    }

    void SetUp() override
    {
        if (!CanTrustTestCertificates())
            GTEST_SKIP() << "needs root, to trust the loopback certificate inside a private mount namespace";
        _browser = std::make_unique<BrowserProcess>(PackagedBrowser(), Host(), Search().Certificate());
        _window = _browser->MainWindow();
        ASSERT_TRUE(_window) << "no window came up";
        ASSERT_TRUE(WaitForTabs({"Домашняя"}));
        ASSERT_TRUE(_browser->FocusMainWindow());
    }

    void TearDown() override { _browser.reset(); }

    static LoopbackServer& Search()
    {
        static LoopbackServer server(LoopbackServer::Security::SelfSignedTls);
        return server;
    }
    static std::string Host() { return "127.0.0.1:" + std::to_string(Search().Port()); }

    std::vector<std::string> TabNames() const
    {
        std::vector<std::string> names;
        for (auto const& tab :
             _window.FindAll([](Accessible const& node) { return node.Role() == ATSPI_ROLE_PAGE_TAB; }))
            names.push_back(tab.Name());
        return names;
    }

    testing::AssertionResult WaitForTabs(std::vector<std::string> const& names) const
    {
        if (PumpUntil([&] { return TabNames() == names; }, std::chrono::seconds(30)))
            return testing::AssertionSuccess();
        auto failure = testing::AssertionFailure() << "the tabs are";
        for (auto const& name : TabNames())
            failure << " '" << name << "'";
        return failure;
    }

    Accessible AddressBox() const { return _window.Find(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос"); }
    Accessible Focused() const { return _window.Focused(); }

    // On the tab strip itself: the node named "Вкладки" that holds the tabs
    // (GTK 4.8 reports a notebook as a panel, GTK 4.18 as a grouping).
    bool FocusIsOnTheTabStrip() const
    {
        return PumpUntil(
            [&] {
                Accessible focused = Focused();
                return focused.Name() == "Вкладки" &&
                       focused.Find([](Accessible const& node) { return node.Role() == ATSPI_ROLE_PAGE_TAB; });
            },
            std::chrono::seconds(10));
    }

    bool FocusIsOn(AtspiRole role, std::string const& name) const
    {
        return PumpUntil(
            [&] {
                Accessible focused = Focused();
                return focused.Role() == role && focused.Name() == name;
            },
            std::chrono::seconds(10));
    }

    // Presses Tab until the control named `name` has the focus.
    bool TabTo(std::string const& name, int atMost = 10) const
    {
        for (int i = 0; i < atMost; ++i) {
            if (Focused().Name() == name)
                return true;
            std::string before = Describe(Focused());
            if (!PressKeys("Tab") || !PumpUntil([&] { return Describe(Focused()) != before; }, std::chrono::seconds(5)))
                return false;
        }
        return Focused().Name() == name;
    }

    // A dialog of the browser's, found by the name it is announced by.
    Accessible WaitForDialog(std::string const& name) const
    {
        Accessible dialog;
        PumpUntil(
            [&] {
                for (auto const& window : _browser->Application().Children())
                    if ((window.Role() == ATSPI_ROLE_ALERT || window.Role() == ATSPI_ROLE_DIALOG) &&
                        window.Name() == name)
                        return bool(dialog = window);
                return false;
            },
            std::chrono::seconds(30));
        return dialog;
    }

    bool DialogGone(std::string const& name) const
    {
        return PumpUntil(
            [&] {
                for (auto const& window : _browser->Application().Children())
                    if (window.Name() == name && window.Role() != ATSPI_ROLE_FRAME)
                        return false;
                return true;
            },
            std::chrono::seconds(10));
    }

    static std::vector<std::string> ButtonNames(Accessible const& dialog)
    {
        std::vector<std::string> names;
        for (auto const& button :
             dialog.FindAll([](Accessible const& node) { return node.Role() == ATSPI_ROLE_PUSH_BUTTON; }))
            names.push_back(button.Name());
        return names;
    }

    // The texts a dialog shows, apart from its buttons' own labels.
    static std::vector<std::string> Texts(Accessible const& dialog)
    {
        std::vector<std::string> texts;
        for (auto const& label : dialog.FindAll([](Accessible const& node) {
                 return node.Role() == ATSPI_ROLE_LABEL && node.Parent().Role() != ATSPI_ROLE_PUSH_BUTTON;
             }))
            texts.push_back(label.Name());
        return texts;
    }

    static bool DialogFocusIsOn(Accessible const& dialog, std::string const& button)
    {
        return PumpUntil(
            [&] {
                Accessible focused = dialog.Focused();
                return focused.Role() == ATSPI_ROLE_PUSH_BUTTON && focused.Name() == button;
            },
            std::chrono::seconds(10));
    }

    std::unique_ptr<BrowserProcess> _browser;
    Accessible _window;
};

TEST_F(Journey, TypeAnAddressSearchAndGoBack)
{
    // The focus starts in the address box.
    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос")) << Describe(Focused());
    ASSERT_TRUE(TypeText(Host() + "/page"));
    PumpUntil([&] { return AddressBox().Text() == Host() + "/page"; }, std::chrono::seconds(5));
    ASSERT_EQ(AddressBox().Text(), Host() + "/page");
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Страница"}));
    EXPECT_EQ(AddressBox().Text(), Search().Url("/page"));

    // Enter sent the focus on to the tabs; Ctrl+L brings it back with the
    // address selected, for typing over it.
    ASSERT_TRUE(PumpUntil([&] { return Focused() && Focused().Role() != ATSPI_ROLE_TEXT; })) << Describe(Focused());
    ASSERT_TRUE(PressKeys("ctrl+l"));
    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос"));
    ASSERT_TRUE(TypeText("quorvi journeys"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Поиск"}));
    // The space stays escaped, so that the shown address, sent again, is
    // the same address and not a search for it.
    EXPECT_EQ(AddressBox().Text(), Search().Url("/search?q=quorvi%20journeys"));

    ASSERT_TRUE(PressKeys("alt+Left"));
    EXPECT_TRUE(WaitForTabs({"Страница"}));
    EXPECT_EQ(AddressBox().Text(), Search().Url("/page"));
}

TEST_F(Journey, OpenATabWithCtrlTAndCloseTabsWithTheKeyboard)
{
    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос")) << Describe(Focused());
    ASSERT_TRUE(TypeText(Host() + "/page"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Страница"}));

    // A new tab, on the home page, ready for typing where to go.
    ASSERT_TRUE(PressKeys("ctrl+t"));
    ASSERT_TRUE(WaitForTabs({"Страница", "Домашняя"}));
    EXPECT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос")) << Describe(Focused());
    EXPECT_TRUE(PumpUntil([&] { return AddressBox().Text() == Search().Url("/"); }));

    // Tab goes on through the buttons and the tab strip to the selected
    // tab's close button; back in the tab strip, the arrow keys choose
    // another tab, whose close button Tab then reaches.
    ASSERT_TRUE(TabTo("Закрыть вкладку «Домашняя»")) << "the focus stopped on " << Describe(Focused());
    ASSERT_TRUE(PressKeys("shift+Tab"));
    ASSERT_TRUE(FocusIsOnTheTabStrip()) << Describe(Focused());
    ASSERT_TRUE(PressKeys("Left"));
    ASSERT_TRUE(PumpUntil([&] { return _window.Find(ATSPI_ROLE_PAGE_TAB, "Страница").Has(ATSPI_STATE_SELECTED); }));
    ASSERT_TRUE(PressKeys("Tab"));
    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_PUSH_BUTTON, "Закрыть вкладку «Страница»")) << Describe(Focused());
    ASSERT_TRUE(PressKeys("space"));
    EXPECT_TRUE(WaitForTabs({"Домашняя"}));
}

TEST_F(Journey, EveryControlIsAnnouncedByARussianNameAndEachTabByItsTitle)
{
    ASSERT_TRUE(TypeText(Host() + "/page"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Страница"}));
    ASSERT_TRUE(PressKeys("ctrl+t"));
    ASSERT_TRUE(WaitForTabs({"Страница", "Домашняя"}));

    auto closeButtons = _window.FindAll([](Accessible const& node) {
        return node.Role() == ATSPI_ROLE_PUSH_BUTTON && node.Name().starts_with("Закрыть");
    });
    std::vector<std::string> names;
    for (auto const& button : closeButtons)
        names.push_back(button.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Закрыть вкладку «Страница»", "Закрыть вкладку «Домашняя»"}));

    // Every control of the page has a name in Russian; only the toolkit's
    // own tab-strip arrows follow the desktop's language.
    for (auto const& node : _window.FindAll([](Accessible const& node) {
             AtspiRole role = node.Role();
             return role == ATSPI_ROLE_PUSH_BUTTON || role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY ||
                    role == ATSPI_ROLE_PAGE_TAB || role == ATSPI_ROLE_IMAGE || role == ATSPI_ROLE_LABEL ||
                    role == ATSPI_ROLE_FILLER;
         })) {
        std::string name = node.Name();
        if (node.Role() == ATSPI_ROLE_LABEL && name.empty())
            continue;
        if (name == "Previous tab" || name == "Next tab")
            continue;
        EXPECT_TRUE(HasCyrillic(name)) << Describe(node);
    }

    // The tooltips, which a screen reader reads as the buttons'
    // descriptions, name the shortcuts. A tooltip that only repeats the
    // name adds nothing to hear: GTK 4.8 gives it as the description all
    // the same, GTK 4.18 leaves the description empty.
    struct {
        char const* button;
        char const* heardBeyondTheName;
    } const tooltips[] = {
        {"Назад", "Назад (Alt+←)"},
        {"Перейти", ""},
        {"Новая вкладка", "Новая вкладка (Ctrl+T)"},
        {"О программе", ""},
    };
    for (auto const& row : tooltips) {
        std::string description = _window.Find(ATSPI_ROLE_PUSH_BUTTON, row.button).Description();
        EXPECT_EQ(description == row.button ? "" : description, row.heardBeyondTheName) << row.button;
    }
}

// GTK 4.14 and later embed the web process's accessibility tree in the web
// view, so a screen reader reads the page itself; GTK 4.8 cannot, and the
// web view is all there is of the page.
TEST_F(Journey, AScreenReaderReadsThePagesTextWhereTheToolkitEmbedsIt)
{
    Search().Serve("/article", HtmlPage("Статья", "<h1>Заголовок статьи</h1><p>Первый абзац, который слышно.</p>"),
                   "text/html; charset=utf-8");
    ASSERT_TRUE(TypeText(Host() + "/article"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Статья"}));

    if (gtk_get_major_version() == 4 && gtk_get_minor_version() < 14) {
        EXPECT_FALSE(_window.PageDocument()) << "GTK " << gtk_get_minor_version() << " has a page document";
        return;
    }
    Accessible document;
    ASSERT_TRUE(PumpUntil([&] { return (document = _window.PageDocument()) && document.Name() == "Статья"; },
                          std::chrono::seconds(30)))
        << Describe(document);
    EXPECT_TRUE(PumpUntil(
        [&] {
            std::string text = document.TextWithin();
            return text.find("Заголовок статьи") != std::string::npos &&
                   text.find("Первый абзац, который слышно.") != std::string::npos;
        },
        std::chrono::seconds(30)))
        << document.TextWithin();
}

TEST_F(Journey, OpenTheAboutMessageAndDismissIt)
{
    ASSERT_TRUE(TabTo("О программе")) << "the focus stopped on " << Describe(Focused());
    ASSERT_TRUE(PressKeys("space"));
    // Announced once, by the application's name, as it has no title.
    Accessible dialog = WaitForDialog("Quorvi Browser");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Texts(dialog), std::vector<std::string>{"Quorvi Browser " + std::string(platform::package::Version) +
                                                      "\nРазработано командой Quorvi"});
    EXPECT_EQ(ButtonNames(dialog), std::vector<std::string>{"Закрыть"});

    ASSERT_TRUE(DialogFocusIsOn(dialog, "Закрыть"));
    ASSERT_TRUE(PressKeys("Return"));
    EXPECT_TRUE(DialogGone("Quorvi Browser"));
    // The keys go to the browser's window again.
    EXPECT_TRUE(PumpUntil([&] { return _window.Has(ATSPI_STATE_ACTIVE); }));
    EXPECT_EQ(TabNames(), std::vector<std::string>{"Домашняя"});
}

TEST_F(Journey, DownloadAFileAndCancelTheCompletionDialog)
{
    std::string name = "report-" + std::to_string(g_get_real_time()) + ".bin";
    std::string body(64 * 1024, 'q');
    Search().Serve("/files/" + name, body);

    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос")) << Describe(Focused());
    ASSERT_TRUE(TypeText(Host() + "/files/" + name));
    ASSERT_TRUE(PressKeys("Return"));
    // Announced once, by its title (the heading that shows it is not read
    // out again), then what it says.
    Accessible dialog = WaitForDialog("Загрузка завершена");
    ASSERT_TRUE(dialog) << "no completion dialog";
    EXPECT_EQ(Texts(dialog), std::vector<std::string>{"Файл " + name + " успешно скачан.\nХотите открыть его?"});
    EXPECT_EQ(ButtonNames(dialog), (std::vector<std::string>{"Открыть/Установить", "Отмена"}));

    // Opening is the default; Tab moves on to cancelling.
    ASSERT_TRUE(DialogFocusIsOn(dialog, "Открыть/Установить"));
    ASSERT_TRUE(PressKeys("Tab"));
    ASSERT_TRUE(DialogFocusIsOn(dialog, "Отмена"));
    ASSERT_TRUE(PressKeys("space"));
    EXPECT_TRUE(DialogGone("Загрузка завершена"));
    // The keys go to the browser's window again.
    EXPECT_TRUE(PumpUntil([&] { return _window.Has(ATSPI_STATE_ACTIVE); }));

    gchar* contents = nullptr;
    gsize size = 0;
    std::string path = (DownloadsFolder() / name).string();
    ASSERT_TRUE(g_file_get_contents(path.c_str(), &contents, &size, nullptr)) << path;
    EXPECT_EQ(std::string(contents, size), body);
    g_free(contents);
    g_remove(path.c_str());
}

TEST_F(Journey, LogInWhereTheSiteAsksForANameAndPassword)
{
    LoopbackServer::Response page;
    page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    page.body = HtmlPage("Вошли", "inside");
    page.requiredCredentials = LoopbackServer::Response::Credentials{"anna", "s3cret-pass", "Members"};
    Search().Serve("/members", page);

    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос")) << Describe(Focused());
    ASSERT_TRUE(TypeText(Host() + "/members"));
    ASSERT_TRUE(PressKeys("Return"));
    // Heard as a dialog named by its question, the keyboard in its first field.
    std::string const asked = "Сайт " + Host() + " просит имя пользователя и пароль";
    Accessible question;
    ASSERT_TRUE(
        PumpUntil([&] { return bool(question = _window.Find(ATSPI_ROLE_DIALOG, asked)); }, std::chrono::seconds(30)))
        << "no question named \"" << asked << "\"";
    EXPECT_EQ(ButtonNames(question), (std::vector<std::string>{"Войти", "Отмена"}));
    ASSERT_TRUE(PumpUntil([&] { return Focused().Name() == "Имя пользователя"; }, std::chrono::seconds(10)))
        << Describe(Focused());
    ASSERT_TRUE(TypeText("anna"));
    ASSERT_TRUE(PressKeys("Tab"));
    ASSERT_TRUE(PumpUntil([&] { return Focused().Name() == "Пароль"; }, std::chrono::seconds(10)))
        << Describe(Focused());
    ASSERT_TRUE(TypeText("s3cret-pass"));
    ASSERT_TRUE(PressKeys("Return"));
    EXPECT_TRUE(WaitForTabs({"Вошли"}));
    EXPECT_FALSE(_window.Find(ATSPI_ROLE_DIALOG, asked));
}

// The browser ends within the second after its last change (a new tab), as
// the session ends it; the next run starts with one home tab as ever, and
// the first Ctrl+Shift+T brings back the tabs of the run before, each with
// its history.
TEST_F(Journey, TheLastRunsTabsComeBackWithTheirHistoryAtTheFirstCtrlShiftT)
{
    ASSERT_TRUE(TypeText(Host() + "/page"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Страница"}));
    ASSERT_TRUE(PumpUntil([&] { return Focused() && Focused().Role() != ATSPI_ROLE_TEXT; })) << Describe(Focused());
    ASSERT_TRUE(PressKeys("ctrl+l"));
    ASSERT_TRUE(FocusIsOn(ATSPI_ROLE_TEXT, "Адрес или поисковый запрос"));
    ASSERT_TRUE(TypeText(Host() + "/second"));
    ASSERT_TRUE(PressKeys("Return"));
    ASSERT_TRUE(WaitForTabs({"Вторая"}));
    ASSERT_TRUE(PressKeys("ctrl+t"));
    ASSERT_TRUE(WaitForTabs({"Вторая", "Домашняя"}));
    // Closed as a person closes it: the window manager's close button.
    std::istringstream found(RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(_browser->Pid()),
                                         "--name", "Quorvi Browser$"})
                                 .value_or(""));
    unsigned long main = 0;
    ASSERT_TRUE(found >> main);
    RequestCloseAsWindowManager(main);
    int status = -1;
    ASSERT_TRUE(_browser->WaitForExit(status));
    EXPECT_EQ(status, 0);

    _browser = std::make_unique<BrowserProcess>(PackagedBrowser(), Host(), Search().Certificate());
    _window = _browser->MainWindow();
    ASSERT_TRUE(_window) << "no window came up";
    ASSERT_TRUE(WaitForTabs({"Домашняя"}));
    ASSERT_TRUE(_browser->FocusMainWindow());
    ASSERT_TRUE(PressKeys("ctrl+shift+t"));
    ASSERT_TRUE(WaitForTabs({"Домашняя", "Вторая", "Домашняя"}));
    // The one selected in the last run is selected again.
    auto selected = [&](int index) {
        auto tabs = _window.FindAll([](Accessible const& node) { return node.Role() == ATSPI_ROLE_PAGE_TAB; });
        return int(tabs.size()) > index && tabs[std::size_t(index)].Has(ATSPI_STATE_SELECTED);
    };
    EXPECT_TRUE(PumpUntil([&] { return selected(2); }));
    ASSERT_TRUE(PressKeys("ctrl+2"));
    ASSERT_TRUE(PumpUntil([&] { return selected(1); }));
    ASSERT_TRUE(PressKeys("alt+Left"));
    EXPECT_TRUE(WaitForTabs({"Домашняя", "Страница", "Домашняя"}));
}

TEST_F(Journey, ASecondStartBringsTheFirstWindowForward)
{
    // Another window takes the focus first.
    GtkWidget* other = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(other), "другое окно");
    gtk_window_present(GTK_WINDOW(other));
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(other); }));
    auto xid = XWindowOf(GTK_NATIVE(other));
    ASSERT_TRUE(RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(xid)}));
    ASSERT_TRUE(PumpUntil([&] { return !_window.Has(ATSPI_STATE_ACTIVE); }));

    BrowserProcess second(PackagedBrowser(), Host(), Search().Certificate());
    int status = -1;
    ASSERT_TRUE(second.WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(PumpUntil([&] { return _window.Has(ATSPI_STATE_ACTIVE); }));
    EXPECT_TRUE(_browser->Running());
    // The same window, as it was: no second one, no new tab.
    EXPECT_EQ(TabNames(), std::vector<std::string>{"Домашняя"});
    int frames = 0;
    for (auto const& window : _browser->Application().Children())
        frames += window.Role() == ATSPI_ROLE_FRAME;
    EXPECT_EQ(frames, 1);
    gtk_window_destroy(GTK_WINDOW(other));
}

} // namespace
} // namespace quorvi::test
