// The browser's key map itself (platform/ui/BrowserCommands.cpp) as the
// window has it: actions of the window, keys of the application.

#include "platform/ui/BrowserCommands.h"
#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <map>
#include <utility>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;

using Key = std::pair<unsigned, unsigned>; // key value, modifiers

// A key that does not parse is {0, 0}.
std::vector<Key> Parsed(std::vector<std::string> const& keys)
{
    std::vector<Key> parsed;
    for (std::string const& key : keys) {
        unsigned keyval = 0;
        GdkModifierType modifiers{};
        gtk_accelerator_parse(key.c_str(), &keyval, &modifiers);
        parsed.emplace_back(keyval, unsigned(modifiers));
    }
    return parsed;
}

std::string Named(Key key)
{
    char* name = gtk_accelerator_name(key.first, GdkModifierType(key.second));
    std::string named = name;
    g_free(name);
    return named;
}

class KeyMapTest : public FocusedBrowserTest {
protected:
    WebKitWebView* Engine() const { return EngineViewOf(WebViewOf(0)); }
    GtkWindow* Window() const { return GTK_WINDOW(gtk_widget_get_root(WidgetOf(Page().TabsPivot))); }

    // The application's keys for the window's action, as it parses them.
    std::vector<Key> KeysOf(std::string const& action) const
    {
        std::vector<std::string> keys;
        char** accels =
            gtk_application_get_accels_for_action(gtk_window_get_application(Window()), ("win." + action).c_str());
        for (char** accel = accels; accel && *accel; ++accel)
            keys.emplace_back(*accel);
        g_strfreev(accels);
        return Parsed(keys);
    }
};

TEST_F(KeyMapTest, EveryRowIsAnActionOfTheWindowWithItsKeysAndNoKeyHasTwo)
{
    // The toolkit refuses all of an action's keys when one does not parse.
    for (auto const& row : ui::detail::BrowserCommands()) {
        EXPECT_TRUE(g_action_group_has_action(G_ACTION_GROUP(Window()), row.name.c_str())) << row.name;
        EXPECT_EQ(KeysOf(row.name), Parsed(row.keys)) << row.name;
    }
    // Read from the markup, named after their elements.
    std::pair<char const*, std::vector<std::string>> const markupRows[] = {
        {"BtnBack", {"<Alt>Left"}},
        {"UrlTextBox", {"<Control>l", "<Alt>d", "F6"}},
        {"BtnNewTab", {"<Control>t"}},
    };
    for (auto const& [name, keys] : markupRows)
        EXPECT_EQ(KeysOf(name), Parsed(keys)) << name;

    std::map<Key, std::string> bound;
    char** actions = g_action_group_list_actions(G_ACTION_GROUP(Window()));
    for (char** action = actions; *action; ++action)
        for (Key key : KeysOf(*action)) {
            auto [row, added] = bound.emplace(key, *action);
            EXPECT_TRUE(added) << Named(key) << " is bound to " << row->second << " and " << *action;
        }
    g_strfreev(actions);
    EXPECT_GE(bound.size(), 20u);
}

TEST_F(KeyMapTest, TheKeyOfAHiddenControlGoesOnToThePage)
{
    Home().Serve("/hears-alt-left",
                 HtmlPage("Ждёт Alt+←", "<script>addEventListener('keydown', e => {"
                                        " if (e.altKey && e.key == 'ArrowLeft') document.title = 'Alt+←'; });"
                                        "</script>waits"),
                 "text/html; charset=utf-8");
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/hears-alt-left"));
    ASSERT_TRUE(WaitForTitle(0, "Ждёт Alt+←"));
    Page().BtnBack.Visibility(ui::Visibility::Collapsed);
    WebViewOf(0).Focus(ui::FocusState::Programmatic);
    EXPECT_TRUE(Press("alt+Left", [&] { return std::string(webkit_web_view_get_title(Engine())) == "Alt+←"; }));
    // Shown again, the button takes the key: back to the home page.
    Page().BtnBack.Visibility(ui::Visibility::Visible);
    EXPECT_TRUE(Press("alt+Left", [&] { return TitleOf(0) == "Домашняя"; }));
}

} // namespace
} // namespace quorvi::test
