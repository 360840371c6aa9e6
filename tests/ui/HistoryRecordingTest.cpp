/*
 * Runs a table of navigations in one tab and checks after each whether the history gained exactly
 * one visit or none. The pages come from a loopback server filled once for the whole suite. Each
 * row is judged by the difference between the visits listed before and after it. The rows share
 * the tab and the history, so their order matters: the POST row submits the form that the row
 * before it loaded.
 */
#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"
#include "support/BrowserFixture.h"
#include "support/HtmlPage.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvi::test {
namespace {

using platform::records::Store;
using platform::records::Visit;
using Response = LoopbackServer::Response;

// What browsing leaves in the history, and what it never does.
class HistoryRecordingTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        Site().Serve("/page", HtmlPage("Страница", "page"), "text/html; charset=utf-8");
        Site().Serve("/form", HtmlPage("Форма", "<form id=f method=post action=/answer><input name=q value=1></form>"),
                     "text/html; charset=utf-8");
        Response answer;
        answer.method = "POST";
        answer.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        answer.body = HtmlPage("Ответ", "answer");
        Site().Serve("/answer", answer);
    }

    std::vector<Visit> Visits() const
    {
        // The list is asked for only once the store has reported done, so a count taken right
        // after a navigation does not run ahead of it.
        bool done = false;
        Store::Browser().WhenDone([&] { done = true; });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        std::optional<std::vector<Visit>> visits;
        Store::Browser().ListVisits("", 100, [&](std::vector<Visit> found) { visits = std::move(found); });
        EXPECT_TRUE(PumpUntil([&] { return visits.has_value(); }));
        // With no answer the expectation above has already failed the test; the empty list merely
        // spares the caller an empty optional.
        return visits.value_or(std::vector<Visit>{});
    }

    // Runs `go` in the first tab and waits until its navigation completes.
    void Completes(std::function<void(WebKitWebView*)> const& go) const
    {
        // Subscribed before `go` runs, so that a quick completion is not missed. The arguments are
        // ignored: a failed load counts as completed too, which the refused connection's row
        // needs. The handler refers to this local, so it is removed before returning.
        bool completed = false;
        auto token = WebViewOf(0).NavigationCompleted([&](auto const&, auto const&) { completed = true; });
        go(EngineViewOf(WebViewOf(0)));
        EXPECT_TRUE(PumpUntil([&] { return completed; }));
        WebViewOf(0).NavigationCompleted(token);
    }

    static std::function<void(WebKitWebView*)> LoadOf(std::string const& address)
    {
        // The address is captured by copy, since the rows run after the temporary strings passed
        // in are gone.
        return [address](WebKitWebView* view) { webkit_web_view_load_uri(view, address.c_str()); };
    }
};

TEST_F(HistoryRecordingTest, LoadedPagesAreRememberedWithTheirTitlesAndNothingPrivateIs)
{
    ASSERT_TRUE(WaitForTitle(0, TitleOf(0)));
    Store::Browser().ClearHistory();
    std::string page = Site().Url("/page");
    std::string withUser = "http://name:secret@" + page.substr(std::string("http://").size());
    struct {
        char const* what;
        std::function<void(WebKitWebView*)> go;
        std::optional<std::string> remembered; // as its address, with its title
        char const* title;
    } const rows[] = {
        {"a page", LoadOf(page), platform::foundation::UriDisplayForm(page), "Страница"},
        {"user info in its address", LoadOf(withUser), platform::foundation::UriDisplayForm(page), "Страница"},
        {"a refused connection's error page", LoadOf(Site().RefusingUrl("/refused")), std::nullopt, ""},
        {"a data: address", LoadOf("data:text/html,<title>data</title>data"), std::nullopt, ""},
        {"about:blank", LoadOf("about:blank"), std::nullopt, ""},
        {"the page of a form", LoadOf(Site().Url("/form")), platform::foundation::UriDisplayForm(Site().Url("/form")),
         "Форма"},
        {"the answer to its POST",
         [](WebKitWebView* view) {
             webkit_web_view_evaluate_javascript(view, "document.forms.f.submit()", -1, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr);
         },
         std::nullopt, ""},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.what);
        std::size_t before = Visits().size();
        ASSERT_NO_FATAL_FAILURE(Completes(row.go));
        std::vector<Visit> after = Visits();
        if (!row.remembered) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        // A repeated address counts again: the first row takes the count from 0 to 1, the second,
        // remembered under the same address, from 1 to 2. The newest visit is expected at the
        // front.
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after[0].address, *row.remembered);
        EXPECT_EQ(after[0].title, row.title);
    }
    // The unchanged count of the POST row means something only if the form was really sent.
    EXPECT_EQ(Site().RequestCount("/answer", "POST"), 1);
    for (Visit const& visit : Visits())
        EXPECT_EQ(visit.address.find("secret"), std::string::npos) << visit.address;
}

} // namespace
} // namespace quorvi::test
