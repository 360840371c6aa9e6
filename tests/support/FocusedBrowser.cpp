/*
 * Gives the browser window the X input focus, sends it key presses and reads what the toolkit and
 * the page made of them. Set-up waits for the home page, focuses the window and then waits until
 * GTK calls it active; the key presses of a test rely on that order.
 */
#include "support/FocusedBrowser.h"

#include "support/KeyPresses.h"
#include "support/OlderToolkitCalls.h"
#include "support/RunProgram.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>

namespace quorvi::test {

void FocusedBrowserTest::SetUp()
{
    BrowserTest::SetUp();
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    GtkNative* native = gtk_widget_get_native(WidgetOf(Page().TabsPivot));
    auto window = XWindowOf(native);
    ASSERT_TRUE(RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(window)}));
    // The focus reaches GTK as an X event, so the loop must run before the window counts as
    // active.
    ASSERT_TRUE(PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(native)); }));
}

bool FocusedBrowserTest::Press(std::string const& keys, std::function<bool()> const& done)
{
    return PressKeys(keys) && PumpUntil(done, std::chrono::seconds(10));
}

GtkWidget* FocusedBrowserTest::Focused() const
{
    return gtk_root_get_focus(GTK_ROOT(gtk_widget_get_root(WidgetOf(Page().TabsPivot))));
}

// The selection must run from 0 to the end of the text. Its bounds count characters, not bytes, so
// the end is compared with the UTF-8 length: "Домашняя" ends at 8 though it takes 16 bytes. An
// empty box has no selection and gives false.
bool FocusedBrowserTest::AddressBoxReadyToTypeOver() const
{
    GtkEditable* box = GTK_EDITABLE(WidgetOf(Page().UrlTextBox));
    int start = 0;
    int end = 0;
    return HasFocusWithin(Page().UrlTextBox) && gtk_editable_get_selection_bounds(box, &start, &end) && start == 0 &&
           end == int(g_utf8_strlen(gtk_editable_get_text(box), -1));
}

std::string PageScriptResult(WebKitWebView* view, std::string const& script)
{
    struct Answer {
        bool done = false;
        std::string text;
    };
    // Shared with the callback, which can come after a wait that gave up.
    auto answer = std::make_shared<Answer>();
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes over the heap copy of the shared pointer made for this call and frees it on
            // return.
            std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
            // A failed script gives null here; `done` is set all the same, so the wait ends and
            // the text stays empty.
            if (JSCValue* value =
                    webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
                char* text = jsc_value_to_string(value);
                (*answer)->text = text ? text : "";
                g_free(text);
                g_object_unref(value);
            }
            (*answer)->done = true;
        },
        new std::shared_ptr<Answer>(answer));
    PumpUntil([&] { return answer->done; });
    return answer->text;
}

} // namespace quorvi::test
