/*
 * Checks how the browser starts, in two groups. Tests of StartupTest find the page, its first tab
 * and the window already made by the BrowserTest fixture, and look at their state or call the
 * page's and application's handlers once more. Tests of LaunchTest start with only an application
 * and call its handlers themselves. Launches are judged through the current window: RootFrame
 * reads its content, WindowIsShown its visibility.
 */
#include "support/BrowserFixture.h"
#include "support/PlatformHooks.h"
#include "support/Widgets.h"

#include "platform/PackageIdentity.h"
#include "platform/ui/CurrentWindow.h"
#include "platform/ui/Window.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

// Declared by hand with C linkage so that the name links unmangled; the last test needs it to take
// the resources away.
extern "C" GResource* quorvi_get_resource(void);

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using QuorviBrowser::App;
using QuorviBrowser::MainPage;

// The previous state is fixed at NotRunning; tests that need Running or Terminated build their
// arguments themselves.
ui::LaunchActivatedEventArgs Launch(bool prelaunch = false, std::string arguments = "")
{
    return ui::LaunchActivatedEventArgs(std::move(arguments), prelaunch, ui::ApplicationExecutionState::NotRunning);
}

// Comes back empty when the window's content is not a frame, so the launch tests assert on it
// before going on.
ui::Frame RootFrame()
{
    return ui::Window::Current().Content().try_as<ui::Frame>();
}

// No window at all counts as not shown. The flag read is the widget's own, so a window that was
// made but stays hidden gives false too.
bool WindowIsShown()
{
    GtkWindow* window = ui::detail::CurrentGtkWindow();
    return window && gtk_widget_get_visible(GTK_WIDGET(window));
}

using StartupTest = BrowserTest;

TEST_F(StartupTest, PageStartsWithOneSelectedHomeTabAndEveryElementConnected)
{
    EXPECT_TRUE(Page()._contentLoaded);
    // One result for all nine elements: a failure here does not tell which of them is missing.
    EXPECT_TRUE(Page().TabsPivot && Page().DownloadPanel && Page().BtnBack && Page().UrlTextBox && Page().BtnGo &&
                Page().BtnNewTab && Page().BtnSettings && Page().DownloadFileName && Page().DownloadProgressBar);
    // Stops the test if it fails, since the checks below read tab 0.
    ASSERT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_EQ(Page().TabsPivot.SelectedIndex(), 0);
    EXPECT_EQ(Page().TabsPivot.SelectedItem(), Tab(0));
    // The placeholder gives way to the page's own title, so it has to be checked before anything
    // waits for the load.
    EXPECT_EQ(TitleOf(0), "Загрузка...");
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress());
    EXPECT_EQ(Page().DownloadPanel.Visibility(), ui::Visibility::Collapsed);
    EXPECT_TRUE(WindowIsShown());

    // The home page loads and names its tab; the address box shows where it went.
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));
    // Source above keeps the address as it was given; the box shows the loaded one, to which the
    // root path's slash has been added.
    EXPECT_EQ(Page().UrlTextBox.Text(), HomeAddress() + "/");
}

TEST_F(StartupTest, WindowKeepsTheProductNameAndShowsTheApplicationIcon)
{
    GtkWindow* window = ui::detail::CurrentGtkWindow();
    // After the selected tab's page.
    EXPECT_TRUE(WaitForTitle(0, "Домашняя"));
    EXPECT_STREQ(gtk_window_get_title(window), "Домашняя — Quorvi Browser");
    EXPECT_STREQ(gtk_window_get_icon_name(window), platform::package::Id);
    GtkIconTheme* theme = gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(window)));
    // A window accepts any icon name, known or not, so the theme itself is asked whether it has
    // the icon.
    EXPECT_TRUE(gtk_icon_theme_has_icon(theme, platform::package::Id));
    EXPECT_TRUE(gtk_icon_theme_has_icon(theme, (std::string(platform::package::Id) + "-symbolic").c_str()));
}

TEST_F(StartupTest, ControlsCarryTheirNamesAndTooltips)
{
    struct {
        ui::FrameworkElement element;
        char const* name;
    } const rows[] = {
        {Page().BtnBack, "Назад"},
        {Page().BtnGo, "Перейти"},
        {Page().BtnNewTab, "Новая вкладка"},
        {Page().BtnSettings, "О программе"},
    };
    for (auto const& row : rows) {
        EXPECT_EQ(row.element.AccessibleName(), row.name);
        // The tooltip starts with the name (and may name a shortcut after it).
        EXPECT_TRUE(std::string(gtk_widget_get_tooltip_text(WidgetOf(row.element))).starts_with(row.name)) << row.name;
        // An icon of the theme, not the private-use glyph as text.
        EXPECT_TRUE(GTK_IS_IMAGE(gtk_button_get_child(GTK_BUTTON(WidgetOf(row.element))))) << row.name;
    }
    EXPECT_STREQ(gtk_entry_get_placeholder_text(GTK_ENTRY(WidgetOf(Page().UrlTextBox))), "Адрес или поисковый запрос");
    EXPECT_EQ(Page().UrlTextBox.AccessibleName(), "Адрес или поисковый запрос");

    auto closeButton = CloseButtonOf(Tab(0));
    // The content stays the glyph that was set; only the widget under it shows an icon instead.
    EXPECT_EQ(closeButton.Content(), "\uE711");
    GtkWidget* icon = gtk_button_get_child(GTK_BUTTON(WidgetOf(closeButton)));
    ASSERT_TRUE(GTK_IS_IMAGE(icon));
    EXPECT_STREQ(gtk_image_get_icon_name(GTK_IMAGE(icon)), "window-close-symbolic");
    EXPECT_STREQ(gtk_widget_get_tooltip_text(WidgetOf(closeButton)), "Закрыть");
}

TEST_F(StartupTest, InitializeComponentAndConnectChangeNothingOnceLoaded)
{
    // Kept to compare with: a second initialisation that built the elements again would give
    // another pivot.
    auto pivot = Page().TabsPivot;
    Page().InitializeComponent();
    EXPECT_EQ(Page().TabsPivot, pivot);
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);

    auto before =
        std::make_tuple(Page().TabsPivot, Page().DownloadPanel, Page().BtnBack, Page().UrlTextBox, Page().BtnGo,
                        Page().BtnNewTab, Page().BtnSettings, Page().DownloadFileName, Page().DownloadProgressBar);
    // Ids that belong to no element. The flag is cleared before each call, so finding it true
    // afterwards shows that Connect set it even though it connected nothing.
    for (int32_t id : {0, 10, -1}) {
        Page()._contentLoaded = false;
        Page().Connect(id, ui::Button());
        EXPECT_TRUE(Page()._contentLoaded) << id;
    }
    EXPECT_EQ(before, std::make_tuple(Page().TabsPivot, Page().DownloadPanel, Page().BtnBack, Page().UrlTextBox,
                                      Page().BtnGo, Page().BtnNewTab, Page().BtnSettings, Page().DownloadFileName,
                                      Page().DownloadProgressBar));
    for (int32_t id = -1; id <= 10; ++id)
        EXPECT_EQ(Page().GetBindingConnector(id, Page().TabsPivot), nullptr);
}

TEST_F(StartupTest, ConnectWiresTheElementItIsGivenAndRefusesTheWrongType)
{
    // A button connected as id 6 (new tab) opens a tab when clicked.
    ui::Button button;
    // Replaces the page's own button, and the click handler must come along with it: clicking the
    // new button takes the tabs from 1 to 2.
    Page().Connect(6, button);
    EXPECT_EQ(Page().BtnNewTab, button);
    Click(button);
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 2u);

    auto pivot = Page().TabsPivot;
    // Id 1 is the pivot's. The cast has to fail before the field is written, so the old pivot must
    // still be there afterwards.
    EXPECT_THROW(Page().Connect(1, ui::Button()), platform::foundation::InvalidCastError);
    EXPECT_EQ(Page().TabsPivot, pivot);
}

TEST_F(StartupTest, LaunchWhileRunningOnlyActivatesTheWindow)
{
    auto frame = RootFrame();
    auto page = frame.Content();
    // Hidden first, so that the window being visible at the end can only be the launch's doing.
    gtk_widget_set_visible(GTK_WIDGET(ui::detail::CurrentGtkWindow()), FALSE);

    _app->OnLaunched(ui::LaunchActivatedEventArgs("again", false, ui::ApplicationExecutionState::Running));

    EXPECT_EQ(RootFrame(), frame);
    EXPECT_EQ(frame.Content(), page);
    // A second launch that subscribed again would make this 2.
    EXPECT_EQ(NavigationFailedListenerCount(frame), 1u);
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
    EXPECT_TRUE(WindowIsShown());
}

TEST_F(StartupTest, SuspensionCompletesItsDeferralAtOnce)
{
    ui::SuspendingEventArgs args;
    _app->OnSuspending(nullptr, args);
    // Nothing is pumped in between, so the deferral must be complete by the time OnSuspending
    // returns.
    EXPECT_FALSE(HasPendingDeferrals(args.SuspendingOperation()));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
}

// Launches with no page yet: each test makes its own application.
class LaunchTest : public BrowserTest {
protected:
    // Leaves out BrowserTest::SetUp on purpose: a test here has to launch before it can use a
    // page.
    void SetUp() override { _app = platform::foundation::make<App>(); }
};

TEST_F(LaunchTest, PrelaunchPreparesTheFrameAndALaterLaunchShowsThePage)
{
    _app->OnLaunched(Launch(true));
    auto frame = RootFrame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame.Content());
    EXPECT_FALSE(WindowIsShown());

    // The same frame is filled now, and this launch's arguments, not the earlier one's, become the
    // navigation parameter.
    _app->OnLaunched(Launch(false, "some arguments"));
    EXPECT_EQ(RootFrame(), frame);
    EXPECT_TRUE(frame.Content().try_as<ui::Page>());
    EXPECT_EQ(LastNavigationParameter(frame), "some arguments");
    EXPECT_EQ(NavigationFailedListenerCount(frame), 1u);
    EXPECT_TRUE(WindowIsShown());
}

TEST_F(LaunchTest, ContentThatIsNoFrameIsReplacedByOne)
{
    // Puts a grid where the launch looks for a frame, so it cannot reuse the content.
    ui::Window::Current().Content(ui::Grid());
    _app->OnLaunched(ui::LaunchActivatedEventArgs("", false, ui::ApplicationExecutionState::Terminated));
    auto frame = RootFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(std::dynamic_pointer_cast<MainPage>(frame.Content().Impl()));
}

TEST_F(LaunchTest, NavigationFailureNamesThePage)
{
    try {
        _app->OnNavigationFailed(nullptr,
                                 ui::NavigationFailedEventArgs({MainPage::TypeFullName, ui::TypeKind::Custom}, ""));
        // FAIL records the failure and returns, so the catch below sees only what
        // OnNavigationFailed throws.
        FAIL() << "OnNavigationFailed returned";
    } catch (std::exception const& e) {
        EXPECT_STREQ(e.what(), "Failed to load Page QuorviBrowser.MainPage");
    }
}

TEST_F(LaunchTest, APageThatCannotBeBuiltEndsTheProgramWithItsMessage)
{
    // The threadsafe style runs the test binary anew for the child instead of carrying on from a
    // bare fork, which matters in a process with several threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, so the resources stay registered for the other tests. The
    // text is a pattern looked for in the child's error output.
    EXPECT_EXIT(
        {
            // Without its markup the page cannot be constructed.
            g_resources_unregister(quorvi_get_resource());
            _app->OnLaunched(Launch());
        },
        testing::ExitedWithCode(1), "Failed to load Page QuorviBrowser.MainPage");
}

} // namespace
} // namespace quorvi::test
