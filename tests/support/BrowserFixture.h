#pragma once

#include "app/App.h"
#include "page/MainPage.h"
#include "support/LoopbackServer.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvi::test {

// The close button in a tab's header.
platform::ui::Button CloseButtonOf(platform::ui::PivotItem const& tab);

// A running browser: the application object, launched once, showing its
// page in the real window. The home and search host is an https server on
// loopback that the web views trust; `Site()` is a plain http one.
class BrowserTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static LoopbackServer& Home();
    static LoopbackServer& Site();
    // "https://127.0.0.1:PORT", the home page of every new tab.
    static std::string HomeAddress();

    QuorviBrowser::MainPage& Page() const { return *_page; }
    platform::ui::PivotItem Tab(uint32_t index) const;
    platform::ui::WebView WebViewOf(uint32_t index) const;
    std::string TitleOf(uint32_t index) const;

    // Runs the loop until the tab's title is `title`.
    bool WaitForTitle(uint32_t index, std::string const& title) const;
    // The same for a load of `address` that the test has just asked for.
    // Beside the whole suite such a load has, rarely, never reached the
    // server (the view loading, the request never arriving, or the view left
    // with no address at all, for minutes); where the load is not what a
    // test is about, the stall is said and the load asked for once more.
    bool WaitForTitleAskingAgainOnStall(uint32_t index, std::string const& title,
                                        platform::foundation::Uri const& address) const;

    std::shared_ptr<QuorviBrowser::App> _app;
    std::shared_ptr<QuorviBrowser::MainPage> _page;
};

} // namespace quorvi::test
