#include "support/BrowserFixture.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace quorvi::test {
namespace {

struct ProcessInfo {
    pid_t parent = 0;
    unsigned long long started = 0;
    std::string name;
};

std::optional<ProcessInfo> ReadProcess(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return std::nullopt;
    // "pid (name) state ppid ... starttime(22nd field) ..."
    std::size_t open = line.find('('), close = line.rfind(')');
    ProcessInfo info;
    info.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int index = 3; fields >> field; ++index) {
        if (index == 4)
            info.parent = pid_t(std::stol(field));
        if (index == 22) {
            info.started = std::stoull(field);
            break;
        }
    }
    return info;
}

bool DescendsFromUs(pid_t pid)
{
    for (int depth = 0; pid > 1 && depth < 16; ++depth) {
        if (pid == getpid())
            return true;
        auto info = ReadProcess(pid);
        if (!info)
            return false;
        pid = info->parent;
    }
    return false;
}

// The web content process started last by this test program.
pid_t NewestWebProcess()
{
    pid_t newest = 0;
    unsigned long long newestStart = 0;
    GDir* proc = g_dir_open("/proc", 0, nullptr);
    while (char const* entry = g_dir_read_name(proc)) {
        pid_t pid = pid_t(std::atol(entry));
        auto info = pid > 0 ? ReadProcess(pid) : std::nullopt;
        // The kernel keeps 15 characters of the name.
        if (info && info->name == std::string("WebKitWebProcess").substr(0, 15) && info->started >= newestStart &&
            DescendsFromUs(pid)) {
            newest = pid;
            newestStart = info->started;
        }
    }
    g_dir_close(proc);
    return newest;
}

// The text of the page a web view shows, read by a script.
std::string PageText(platform::ui::WebView const& view)
{
    std::optional<std::string> text;
    webkit_web_view_evaluate_javascript(
        WEBKIT_WEB_VIEW(WidgetOf(view)), "document.body.innerText", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            char* read = value ? jsc_value_to_string(value) : nullptr;
            *static_cast<std::optional<std::string>*>(data) = read ? read : "";
            g_free(read);
            g_clear_object(&value);
        },
        &text);
    PumpUntil([&] { return text.has_value(); });
    return text.value_or("");
}

class WebProcessTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/victim",
                     "<!doctype html><html><head><meta charset=\"utf-8\"><title>Жертва</title></head><body>жертва</body></html>",
                     "text/html; charset=utf-8");
    }
};

TEST_F(WebProcessTest, AnEndedWebProcessReloadsItsTabOnceAndThenShowsAnErrorPage)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    int homeLoads = Home().RequestCount("/");
    std::string address = Site().Url("/victim");
    Page().AddNewTab(address);
    ASSERT_TRUE(WaitForTitle(1, "Жертва"));
    ASSERT_EQ(Site().RequestCount("/victim"), 1);

    // The first end: the page comes back in a new process.
    pid_t first = NewestWebProcess();
    ASSERT_GT(first, 0);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(PumpUntil([&] { return Site().RequestCount("/victim") == 2; }));
    pid_t second = 0;
    ASSERT_TRUE(PumpUntil([&] {
        second = NewestWebProcess();
        return second != first && second > 0;
    }));
    EXPECT_TRUE(PumpUntil([&] { return PageText(WebViewOf(1)) == "жертва"; }));
    EXPECT_EQ(TitleOf(1), "Жертва");

    // The second, within a minute: an error page that names the address,
    // with no further load.
    ASSERT_EQ(kill(second, SIGKILL), 0);
    EXPECT_TRUE(WaitForTitle(1, "Не удалось показать страницу"));
    EXPECT_NE(PageText(WebViewOf(1)).find(address), std::string::npos) << PageText(WebViewOf(1));
    EXPECT_EQ(Page().UrlTextBox.Text(), address);
    EXPECT_EQ(Site().RequestCount("/victim"), 2);

    // The other tab never noticed.
    EXPECT_EQ(TitleOf(0), "Домашняя");
    EXPECT_EQ(Home().RequestCount("/"), homeLoads);
    EXPECT_EQ(PageText(WebViewOf(0)), "home");

    // Enter on the address tries again, and the page is back.
    Page().UrlTextBox.Focus(platform::ui::FocusState::Programmatic);
    PressKey(Page().UrlTextBox, GDK_KEY_Return);
    EXPECT_TRUE(WaitForTitle(1, "Жертва"));
    EXPECT_EQ(Site().RequestCount("/victim"), 3);
}

} // namespace
} // namespace quorvi::test
