/*
 * Drives the first tab through the engine's view: loads an address, waits for its completion
 * event, then reads the page's text by script.
 */
#include "support/OwnPageFixture.h"

#include "platform/foundation/UriDisplayForm.h"
#include "support/Widgets.h"

#include <webkit/webkit.h>

namespace quorvi::test {

std::string OwnPageTest::Shown(std::string const& path)
{
    return platform::foundation::UriDisplayForm(Site().Url(path)).value_or("");
}

WebKitWebView* OwnPageTest::View() const
{
    return EngineViewOf(WebViewOf(0));
}

std::string OwnPageTest::Text() const
{
    return PageScriptResult(View(), "document.body.innerText");
}

void OwnPageTest::Open(std::string const& address) const
{
    bool completed = false;
    // Subscribed before the load starts, so the completion cannot be missed. The handler refers to
    // a local, so it has to be removed before this returns, also after a timeout.
    auto token = WebViewOf(0).NavigationCompleted([&](auto const&, auto const&) { completed = true; });
    webkit_web_view_load_uri(View(), address.c_str());
    EXPECT_TRUE(PumpUntil([&] { return completed; })) << address;
    WebViewOf(0).NavigationCompleted(token);
}

} // namespace quorvi::test
