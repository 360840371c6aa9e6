#include "support/BrowserFixture.h"

namespace quorvi::test {
namespace {

class WebViewTest : public BrowserTest {
protected:
    static void SetUpTestSuite()
    {
        BrowserTest::SetUpTestSuite();
        // The page goes to an address that tells what became of its requests.
        Home().Serve("/asks-permission",
                     "<!doctype html><html><head><meta charset=\"utf-8\"><title>asking</title></head><body><script>"
                     "Notification.requestPermission().then(notifications => {"
                     "  const report = location => window.location.replace("
                     "    '/verdict?notifications=' + notifications + '&location=' + location);"
                     "  navigator.geolocation.getCurrentPosition(() => report('granted'), () => report('denied'));"
                     "});</script></body></html>",
                     "text/html; charset=utf-8");
        Home().Serve("/verdict", "<!doctype html><title>verdict</title>", "text/html; charset=utf-8");
    }
};

TEST_F(WebViewTest, PermissionRequestsAreDenied)
{
    ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    WebViewOf(0).Navigate(platform::foundation::Uri(HomeAddress() + "/asks-permission"));
    ASSERT_TRUE(WaitForTitle(0, "verdict"));
    EXPECT_EQ(WebViewOf(0).Source().RawUri(), HomeAddress() + "/verdict?notifications=denied&location=denied");
}

} // namespace
} // namespace quorvi::test
