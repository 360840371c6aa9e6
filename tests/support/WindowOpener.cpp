/*
 * Builds a page that calls window.open with the next path on each click, and drives it with real
 * clicks, one window at a time, so that each new tab is counted before the next click.
 */
#include "support/WindowOpener.h"

#include "page/MainPage.h"
#include "support/HtmlPage.h"
#include "support/MainLoop.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

namespace quorvi::test {

std::string WindowOpenerPage(std::vector<std::string> const& paths)
{
    std::string list;
    // The paths "/a" and "/b" become '/a','/b', placed unescaped in the script, so a path must
    // hold no single quote.
    for (std::string const& path : paths)
        list += (list.empty() ? "'" : ",'") + path + "'";
    return HtmlPage("Открывает окна",
                    "<style>html,body{margin:0;height:100%}</style>"
                    "<div style='width:100vw;height:100vh' onclick='window.open(paths[next++])'></div>"
                    "<script>const paths = [" +
                        list + "]; let next = 0;</script>");
}

bool OpenWindowsByClicks(QuorviBrowser::MainPage& page, std::size_t count)
{
    auto opener = page.TabsPivot.Items().GetAt(0).as<platform::ui::PivotItem>().Content().as<platform::ui::WebView>();
    for (std::size_t window = 0; window < count; ++window) {
        uint32_t const tabs = page.TabsPivot.Items().Size();
        page.TabsPivot.SelectedIndex(0);
        // The click lands at the view's place on the screen, so the view has to be mapped first.
        if (!PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(EngineViewOf(opener))); }) ||
            !ClickMiddleOf(GTK_WIDGET(EngineViewOf(opener))) ||
            !PumpUntil([&] { return page.TabsPivot.Items().Size() == tabs + 1; })) {
            return false;
        }
    }
    return true;
}

} // namespace quorvi::test
