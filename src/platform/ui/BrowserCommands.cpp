// The browser's key map: every key it answers, one row each. A row is the
// main window's action "win.<name>" and its keys the application's
// accelerators for it (see CommandTable.h), written as gtk_accelerator_parse
// reads them. The keys work wherever the focus is in the window, ahead of the
// focused control, so a page cannot take them; a row that does not apply at
// the moment lets its key go on to the focused control as if nothing had
// seen it. A new key is a new row here (or a key added to a row).
//
// The rows below are the page's and the tab strip's. The others are read
// from the page markup (src/page/MainPage.xaml): each element with
// KeyboardAccelerators is a row named after its x:Name (MarkupCommand below),
// and its tooltip names its keys, as in "Новая вкладка (Ctrl+T)". There:
// Alt+← on the back button, Ctrl+L, Alt+D and F6 on the address box, Ctrl+T
// on the new-tab button.

#include "platform/ui/BrowserCommands.h"

#include "platform/ownpages/BookmarksPages.h"
#include "platform/ownpages/DownloadsPages.h"
#include "platform/ownpages/HistoryPages.h"
#include "platform/ui/AddressSuggestions.h"
#include "platform/ui/CommandTargets.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/TabStripCommands.h"
#include "platform/web/FindBar.h"
#include "platform/web/PageBookmark.h"
#include "platform/web/PageCommands.h"
#include "platform/web/PageFullscreen.h"
#include "platform/web/PagePrinting.h"
#include "platform/web/PageQuestion.h"

#include <gtk/gtk.h>

namespace platform::ui::detail {
namespace {

using Page = PageOnScreen;

bool Always(Page const&)
{
    return true;
}

// A row on the page on screen (the selected tab's): with none, it does not apply.
BrowserCommand OnPage(std::string name, std::vector<std::string> keys, std::string does, void (*run)(Page const&),
                      bool (*applies)(Page const&) = Always)
{
    return {std::move(name), std::move(keys), std::move(does),
            [applies](GtkWindow* window) {
                auto page = FindPageOnScreen(window);
                return page && applies(*page);
            },
            [run](GtkWindow* window) {
                if (auto page = FindPageOnScreen(window))
                    run(*page);
            }};
}

BrowserCommand OnTabs(std::string name, std::vector<std::string> keys, std::string does, void (*run)(GtkWindow*),
                      bool (*applies)(GtkWindow*))
{
    return {std::move(name), std::move(keys), std::move(does), applies, run};
}

bool EscapeApplies(Page const& page)
{
    if (SuggestionsShowAtFocus(gtk_widget_get_root(GTK_WIDGET(page.view))))
        return false;
    return page.fullscreen.Active() || web::StopOrCloseApplies(page.view, page.findBar, page.question);
}

// The site's question or the find field first, when focused; then the page's fullscreen.
void Escape(Page const& page)
{
    if (page.fullscreen.Active() && !page.question.HasFocus() && !page.findBar.HasFocus())
        page.fullscreen.Leave();
    else
        web::StopOrClose(page.view, page.findBar, page.question);
}

bool Always(GtkWindow*)
{
    return true;
}

// In a page's own fullscreen, F11 ends it, as Esc does.
void ToggleFullscreen(GtkWindow* window)
{
    if (auto page = FindPageOnScreen(window); page && page->fullscreen.Active())
        page->fullscreen.Leave();
    else if (gtk_window_is_fullscreen(window))
        gtk_window_unfullscreen(window);
    else
        gtk_window_fullscreen(window);
}

void NextTab(GtkWindow* window)
{
    StepTabs(window, +1);
}

void PreviousTab(GtkWindow* window)
{
    StepTabs(window, -1);
}

// Ctrl+1 to Ctrl+8 the tab of that number, and Ctrl+9 the last (`number` 0).
BrowserCommand SelectTabRow(int number)
{
    int index = number - 1;
    return {number ? "select-tab-" + std::to_string(number) : "select-last-tab",
            {"<Control>" + std::to_string(number ? number : 9)},
            number ? "select tab " + std::to_string(number) : "select the last tab",
            [index](GtkWindow* window) { return CanSelectTab(window, index); },
            [index](GtkWindow* window) { SelectTab(window, index); }};
}

} // namespace

std::vector<BrowserCommand> const& BrowserCommands()
{
    static std::vector<BrowserCommand> const rows = {
        // The page on screen.
        OnPage("reload", {"F5", "<Control>r"}, "load the page again", [](Page const& page) { web::Reload(page.view); }),
        OnPage("reload-past-cache", {"<Shift>F5", "<Control>F5", "<Control><Shift>r"},
               "load it again with everything it uses fetched anew",
               [](Page const& page) { web::ReloadPastCache(page.view); }),
        OnPage("stop-or-close", {"Escape"},
               "refuse the site's question or close the find field, when focused; otherwise take the page out of "
               "its own fullscreen; otherwise stop the load (not under a script dialog); otherwise the key is the "
               "page's",
               Escape, EscapeApplies),
        OnPage("forward", {"<Alt>Right"}, "go forward", [](Page const& page) { web::GoForward(page.view); }),
        // Ctrl with + whether or not + needs Shift on the keyboard, and on the keypad.
        OnPage("zoom-in", {"<Control>plus", "<Control>equal", "<Control>KP_Add"}, "zoom the page in",
               [](Page const& page) { web::ZoomIn(page.view); }),
        OnPage("zoom-out", {"<Control>minus", "<Control>KP_Subtract"}, "zoom the page out",
               [](Page const& page) { web::ZoomOut(page.view); }),
        OnPage("zoom-back", {"<Control>0", "<Control>KP_0"}, "the page back to its own size",
               [](Page const& page) { web::ZoomBack(page.view); }),
        OnPage("history", {"<Control>h"}, "show the history, a page of the browser's own",
               [](Page const& page) { ownpages::ShowHistory(page.view); }),
        OnPage("bookmark", {"<Control>d"}, "bookmark the page, or take its bookmark away, with a note over it",
               [](Page const& page) { web::ToggleBookmark(page.view); }),
        OnPage("bookmarks", {"<Control><Shift>o"}, "show the bookmarks, a page of the browser's own",
               [](Page const& page) { ownpages::ShowBookmarks(page.view); }),
        OnPage("downloads", {"<Control><Shift>y"}, "show the past downloads, a page of the browser's own",
               [](Page const& page) { ownpages::ShowDownloads(page.view); }),
        OnPage("find", {"<Control>f"}, "open the find field, the keyboard in it",
               [](Page const& page) { web::Find(page.findBar); }),
        // The person's own printing: no press on the page needed, unlike the page's print().
        OnPage("print", {"<Control>p"}, "print the page through the print dialog",
               [](Page const& page) { page.printing.AskToPrint(); }),

        // The tab strip. Window-wide, as in browsers: the toolkit's own
        // Ctrl+Page Up and Down work only with the focus in the strip.
        OnTabs("next-tab", {"<Control>Tab", "<Control>Page_Down"}, "select the next tab (after the last, the first)",
               NextTab, CanStepTabs),
        OnTabs("previous-tab", {"<Control><Shift>Tab", "<Control>Page_Up"},
               "select the tab before (before the first, the last)", PreviousTab, CanStepTabs),
        OnTabs("close-tab", {"<Control>w", "<Control>F4"}, "press the selected tab's close button", CloseSelectedTab,
               CanCloseSelectedTab),
        OnTabs("reopen-tab", {"<Control><Shift>t"},
               "reopen the tab closed last, at its place; with none closed in this run, the first time, bring back "
               "the last session's tabs",
               ReopenTab, CanReopenTab),
        SelectTabRow(1),
        SelectTabRow(2),
        SelectTabRow(3),
        SelectTabRow(4),
        SelectTabRow(5),
        SelectTabRow(6),
        SelectTabRow(7),
        SelectTabRow(8),
        SelectTabRow(0),

        // The window.
        OnTabs("fullscreen", {"F11"}, "make the window fullscreen, or no longer", ToggleFullscreen, Always),
    };
    return rows;
}

// A button is clicked, a text box takes the focus with its text selected,
// anything else takes the focus. Like a click, the key reaches no hidden or
// disabled control, nor one of another window.
BrowserCommand MarkupCommand(std::weak_ptr<foundation::ObjectImpl> element, std::string name,
                             std::vector<std::string> keys)
{
    auto reachable = [element](GtkWindow* window) {
        auto shown = std::static_pointer_cast<FrameworkElementImpl>(element.lock());
        GtkWidget* widget = shown ? shown->Widget() : nullptr;
        return widget && gtk_widget_get_root(widget) == GTK_ROOT(window) && gtk_widget_is_visible(widget) &&
               gtk_widget_is_sensitive(widget);
    };
    auto press = [element](GtkWindow*) {
        if (auto shown = std::static_pointer_cast<FrameworkElementImpl>(element.lock()))
            shown->InvokeAccelerator();
    };
    std::string does = "press " + name;
    return {std::move(name), std::move(keys), std::move(does), reachable, press};
}

} // namespace platform::ui::detail
