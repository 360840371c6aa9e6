#include "support/FocusedBrowser.h"
#include "support/HtmlPage.h"
#include "support/KeyPresses.h"
#include "support/Widgets.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using platform::foundation::GObjectPtr;

// A plain http server on loopback whose pages under /held answer only when
// the test lets them go: a load that lasts exactly as long as the test needs.
class HeldPages {
public:
    HeldPages() : _server(GObjectPtr<SoupServer>::Adopt(soup_server_new(nullptr, nullptr)))
    {
        soup_server_add_handler(_server.get(), nullptr, &HeldPages::OnRequest, this, nullptr);
        platform::foundation::GErrorOut error;
        if (!soup_server_listen_local(_server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, error.get()))
            throw std::runtime_error("The held-page server cannot listen: " + error.Message());
        GSList* uris = soup_server_get_uris(_server.get());
        _port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : 0;
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~HeldPages()
    {
        Release();
        soup_server_disconnect(_server.get());
    }
    HeldPages(HeldPages const&) = delete;
    HeldPages& operator=(HeldPages const&) = delete;

    std::string Url(std::string const& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // How many requests wait for their answer.
    std::size_t Waiting() const { return _held.size(); }

    // Answers every waiting request with a small page.
    void Release()
    {
        std::string const page = HtmlPage("Дождались", "done");
        for (auto const& message : _held) {
            soup_server_message_set_status(message.get(), SOUP_STATUS_OK, nullptr);
            soup_server_message_set_response(message.get(), "text/html; charset=utf-8", SOUP_MEMORY_COPY, page.data(),
                                             page.size());
            soup_server_message_unpause(message.get());
        }
        _held.clear();
    }

private:
    static void OnRequest(SoupServer*, SoupServerMessage* message, char const* path, GHashTable*, gpointer self)
    {
        if (!g_str_has_prefix(path, "/held")) {
            soup_server_message_set_status(message, SOUP_STATUS_NOT_FOUND, nullptr);
            return;
        }
        soup_server_message_pause(message);
        static_cast<HeldPages*>(self)->_held.push_back(GObjectPtr<SoupServerMessage>::Ref(message));
    }

    GObjectPtr<SoupServer> _server;
    int _port = 0;
    std::vector<GObjectPtr<SoupServerMessage>> _held;
};

// Real typing, through the X server into the focused address box, while the
// selected tab loads.
class TypingDuringLoadTest : public FocusedBrowserTest {
protected:
    void SetUp() override
    {
        FocusedBrowserTest::SetUp();
        if (HasFatalFailure())
            return;
        WebViewOf(0).NavigationCompleted(
            [this](ui::WebView const&, ui::WebViewNavigationCompletedEventArgs const& args) {
                _reached.push_back(args.Uri() ? args.Uri().RawUri() : "");
            });
    }

    // Types `text` into the focused box and runs the loop until it is there.
    bool Type(std::string const& text, std::string const& expected) const
    {
        return TypeText(text) && PumpUntil([&] { return Page().UrlTextBox.Text() == expected; });
    }

    bool Reached(std::string const& address) const
    {
        return PumpUntil([&] { return std::find(_reached.begin(), _reached.end(), address) != _reached.end(); });
    }

    // Where the caret is, in characters, or -1 while text is selected.
    int Caret() const
    {
        GtkEditable* box = GTK_EDITABLE(WidgetOf(Page().UrlTextBox));
        return gtk_editable_get_selection_bounds(box, nullptr, nullptr) ? -1 : gtk_editable_get_position(box);
    }

    HeldPages _held;
    std::vector<std::string> _reached;
};

TEST_F(TypingDuringLoadTest, WhatIsBeingTypedOutlastsTheLoadAndOnlyThat)
{
    struct {
        char const* what;
        bool refresh;   // the held page is reached through a page that refreshes to it
        bool type;      // the user types while it loads
        bool focusAway; // and then the focus leaves the box
        bool kept;      // what was typed is still in the box when the load has ended
    } const rows[] = {
        {"a slow page", false, true, false, true},
        {"a page refreshing itself", true, true, false, true},
        {"typed, then the focus left", false, true, true, false},
        {"focused, nothing typed", false, false, false, false},
    };
    int round = 0;
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        std::string const held = _held.Url("/held-" + std::to_string(++round));
        std::string start = held;
        if (row.refresh) {
            std::string path = "/refresh-" + std::to_string(round);
            Site().Serve(path, HtmlPage("Обновится", "<meta http-equiv=\"refresh\" content=\"0; url=" + held + "\">"),
                         "text/html; charset=utf-8");
            start = Site().Url(path);
        }
        Page().UrlTextBox.Text("");
        Page().UrlTextBox.Focus(ui::FocusState::Programmatic);
        WebViewOf(0).Navigate(platform::foundation::Uri(start));
        ASSERT_TRUE(PumpUntil([&] { return _held.Waiting() == 1; }));
        if (row.refresh) {
            ASSERT_TRUE(Reached(start)) << "the refreshing page loaded first";
        }

        std::string typed = row.type ? "quorvi" : "";
        if (row.type) {
            ASSERT_TRUE(Type(typed, typed));
        }
        if (row.focusAway)
            Page().TabsPivot.Focus(ui::FocusState::Programmatic);
        _held.Release();
        ASSERT_TRUE(Reached(held));

        if (!row.kept) {
            EXPECT_EQ(Page().UrlTextBox.Text(), held);
            continue;
        }
        EXPECT_EQ(Page().UrlTextBox.Text(), typed);
        EXPECT_EQ(Caret(), int(typed.size()));
        // Typing goes on where it was.
        ASSERT_TRUE(Type(".site", typed + ".site"));
        EXPECT_EQ(Caret(), int(typed.size() + 5));
    }
}

} // namespace
} // namespace quorvi::test
