#include "platform/ui/BrowserPage.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

bool Has(std::string const& text, std::string const& part)
{
    return text.find(part) != std::string::npos;
}

TEST(BrowserPageHtml, EscapesEveryTextAndShowsTheAddressInItsDisplayForm)
{
    BrowserPage page{"Заголовок <b>&</b>",
                     {"До {address} и снова {address}.", "<script>alert('x')</script> \"кавычки\""},
                     "HTTP://Site.test:80/%D0%BF%D1%83%D1%82%D1%8C?q=\"><script>x</script>&a=1"};
    std::string html = BrowserPageHtml(page);

    EXPECT_TRUE(Has(html, "<title>Заголовок &lt;b&gt;&amp;&lt;/b&gt;</title>")) << html;
    EXPECT_TRUE(Has(html, "<h1>Заголовок &lt;b&gt;&amp;&lt;/b&gt;</h1>")) << html;
    std::string shown = "<code>http://site.test/путь?q=&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;a=1</code>";
    EXPECT_TRUE(Has(html, "<p>До " + shown + " и снова " + shown + ".</p>")) << html;
    EXPECT_TRUE(Has(html, "<p>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &quot;кавычки&quot;</p>")) << html;
    EXPECT_FALSE(Has(html, "<script")) << html;
}

} // namespace
} // namespace platform::ui
