#include "support/DialogDriver.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/OlderToolkitCalls.h"
#include "support/Widgets.h"
#include "support/WindowManagerStandIn.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <webkit/webkit.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace quorvi::test {
namespace {

using platform::foundation::Uri;

// Printing and fullscreen as the person asks for them with real keys, and
// a page's own fullscreen.
class PrintAndFullscreenTest : public FocusedBrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Home().Serve("/page", HtmlPage("страница", "<p>текст</p>"), "text/html; charset=utf-8");
        // A click anywhere asks for fullscreen, as a video's button does.
        for (char const* path : {"/video/1", "/video/2", "/video/3", "/video/4"})
            Home().Serve(path,
                         HtmlPage("видео", "<style>html,body{margin:0;height:100%}#player{width:100vw;height:100vh;"
                                           "background:#124}</style><div id=\"player\"></div><script>"
                                           "player.onclick = () => player.requestFullscreen();"
                                           "document.onfullscreenchange = () => document.title ="
                                           "  document.fullscreenElement ? 'во весь экран' : 'видео';</script>"),
                         "text/html; charset=utf-8");
    }

    WebKitWebView* Engine() const { return EngineViewOf(WebViewOf(0)); }
    // The page's own idea of its title, as it changes.
    std::string EngineTitle() const
    {
        char const* title = webkit_web_view_get_title(Engine());
        return title ? title : "";
    }
    GtkWindow* BrowserWindow() const { return GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(Engine()))); }

    void Open(std::string const& path, std::string const& title)
    {
        WebViewOf(0).Navigate(Uri(HomeAddress() + path));
        ASSERT_TRUE(WaitForTitle(0, title));
        gtk_widget_grab_focus(GTK_WIDGET(Engine()));
    }

    // What a screen reader finds of the browser's own dialogs: a window
    // that is a dialog, over the browser's window.
    GtkWindow* DialogOverBrowser(std::string const& name) const
    {
        for (GtkWindow* window : OpenWindows()) {
            char const* title = gtk_window_get_title(window);
            if (gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(window)) == GTK_ACCESSIBLE_ROLE_DIALOG &&
                gtk_widget_get_mapped(GTK_WIDGET(window)) && gtk_window_get_transient_for(window) == BrowserWindow() &&
                title && name == title)
                return window;
        }
        return nullptr;
    }

    bool Fullscreen() const { return gtk_window_is_fullscreen(BrowserWindow()); }
    bool InSight(platform::ui::FrameworkElement const& element) const
    {
        return gtk_widget_get_mapped(WidgetOf(element));
    }
    bool TabsInSight() const { return gtk_notebook_get_show_tabs(GTK_NOTEBOOK(WidgetOf(Page().TabsPivot))); }

    WindowManagerStandIn windowManager;
};

TEST_F(PrintAndFullscreenTest, CtrlPOpensThePrintDialogWithoutAPressOnThePage)
{
    Open("/page", "страница");
    ASSERT_TRUE(Press("ctrl+p", [&] { return DialogOverBrowser("Печать"); }));
    GtkWindow* dialog = DialogOverBrowser("Печать");
    EXPECT_TRUE(gtk_window_get_modal(dialog));
    // Asked again, the one dialog comes to the front.
    gtk_window_present(BrowserWindow());
    PumpPending();
    int windows = int(OpenWindows().size());
    Press("ctrl+p", [] { return true; });
    PumpPending();
    EXPECT_EQ(int(OpenWindows().size()), windows);

    ASSERT_TRUE(Press("Escape", [&] { return !DialogOverBrowser("Печать"); }));
    EXPECT_EQ(TitleOf(0), "страница");
}

// The printer the toolkit always has: a file.
std::string FilePrinterName()
{
    std::string name;
    gtk_enumerate_printers(
        [](GtkPrinter* printer, gpointer found) -> gboolean {
            if (!gtk_printer_is_virtual(printer))
                return FALSE;
            *static_cast<std::string*>(found) = gtk_printer_get_name(printer);
            return TRUE;
        },
        &name, nullptr, TRUE);
    return name;
}

TEST_F(PrintAndFullscreenTest, WhatIsChosenInThePrintDialogIsPrinted)
{
    Open("/page", "страница");
    std::string const printer = FilePrinterName();
    ASSERT_FALSE(printer.empty());
    std::filesystem::path const printed = std::filesystem::path(g_get_home_dir()) / "printed.pdf";
    ASSERT_TRUE(Press("ctrl+p", [&] { return DialogOverBrowser("Печать"); }));
    auto* dialog = GTK_PRINT_UNIX_DIALOG(DialogOverBrowser("Печать"));
    // As the person would choose it there.
    auto settings = platform::foundation::GObjectPtr<GtkPrintSettings>::Adopt(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), printer.c_str());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    platform::foundation::GCharPtr uri(g_filename_to_uri(printed.c_str(), nullptr, nullptr));
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
    gtk_print_unix_dialog_set_settings(dialog, settings.get());
    ASSERT_TRUE(PumpUntil([&] {
        GtkPrinter* selected = gtk_print_unix_dialog_get_selected_printer(dialog);
        return selected && printer == gtk_printer_get_name(selected);
    }));
    RespondToDialog(GTK_WINDOW(dialog), GTK_RESPONSE_OK);
    ASSERT_TRUE(PumpUntil([&] { return !DialogOverBrowser("Печать"); }));
    std::string start;
    ASSERT_TRUE(PumpUntil([&] {
        std::ifstream file(printed, std::ios::binary);
        start.assign(4, '\0');
        return file.read(start.data(), 4) && start == "%PDF" && std::filesystem::file_size(printed) > 1000;
    })) << start;
}

TEST_F(PrintAndFullscreenTest, F11MakesTheWindowFullscreenAndBack)
{
    Open("/page", "страница");
    ASSERT_TRUE(Press("F11", [&] { return Fullscreen(); }));
    // The window's own: everything stays in sight.
    EXPECT_TRUE(InSight(Page().UrlTextBox));
    EXPECT_TRUE(TabsInSight());
    ASSERT_TRUE(Press("F11", [&] { return !Fullscreen(); }));
}

TEST_F(PrintAndFullscreenTest, APagesFullscreenShowsThePageAloneUntilEscOrThePageLeavesIt)
{
    struct Case {
        char const* what;
        std::function<bool()> leave;
    };
    Case const cases[] = {
        {"Esc", [] { return PressKeys("Escape"); }},
        {"F11", [] { return PressKeys("F11"); }},
        {"the page itself",
         [this] { return !PageScriptResult(Engine(), "document.exitFullscreen(), 'asked'").empty(); }},
        // Last: the page stays out of sight.
        {"another tab selected",
         [this] {
             Page().AddNewTab(HomeAddress() + "/page");
             return true;
         }},
    };
    int serial = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // The tab's title changes with each page it loads.
        Open("/page", "страница");
        Open("/video/" + std::to_string(++serial), "видео");
        ASSERT_TRUE(ClickMiddleOf(GTK_WIDGET(Engine())));
        ASSERT_TRUE(PumpUntil([&] { return Fullscreen() && EngineTitle() == "во весь экран"; })) << EngineTitle();
        EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(Engine())));
        EXPECT_FALSE(InSight(Page().UrlTextBox));
        EXPECT_FALSE(InSight(Page().BtnBack));
        EXPECT_FALSE(TabsInSight());
        // A download panel that comes meanwhile waits until the page is back in the window.
        Page().DownloadPanel.Visibility(platform::ui::Visibility::Visible);
        PumpPending();
        EXPECT_FALSE(InSight(Page().DownloadPanel));

        ASSERT_TRUE(c.leave());
        // Asked of the document: a page out of sight has its fullscreenchange event only once shown again.
        ASSERT_TRUE(PumpUntil([&] {
            return !Fullscreen() && PageScriptResult(Engine(), "String(document.fullscreenElement)") == "null";
        }));
        EXPECT_TRUE(InSight(Page().UrlTextBox));
        EXPECT_TRUE(InSight(Page().BtnBack));
        EXPECT_TRUE(TabsInSight());
        EXPECT_TRUE(InSight(Page().DownloadPanel));
        Page().DownloadPanel.Visibility(platform::ui::Visibility::Collapsed);
    }
}

} // namespace
} // namespace quorvi::test
