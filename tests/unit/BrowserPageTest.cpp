#include "platform/web/BrowserPage.h"
#include "platform/web/LoadErrorPage.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <memory>
#include <string>

namespace platform::web {
namespace {

// Lets unique_ptr release a GError through GLib, which allocated it; plain delete would be wrong
// here. unique_ptr does not call it for a null pointer.
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// As the engine hands an error on: by the name of its domain.
std::unique_ptr<GError, GErrorFree> Made(char const* domain, int code, char const* message)
{
    // A quark is one number per string within the process, so a domain made from its name equals
    // the one the library itself uses. GLib copies the message, so the error does not depend on
    // the row it came from.
    return std::unique_ptr<GError, GErrorFree>(g_error_new_literal(g_quark_from_string(domain), code, message));
}

bool Has(std::string const& text, std::string const& part)
{
    return text.find(part) != std::string::npos;
}

TEST(BrowserPageHtml, EscapesEveryTextAndShowsTheAddressInItsDisplayForm)
{
    // Markup stands in the title, in a paragraph and in the query of the address, so each way into
    // the HTML is tried. The address also has a capital scheme and host, the default port and an
    // encoded Cyrillic path.
    BrowserPage page{"Заголовок <b>&</b>",
                     {"До {address} и снова {address}.", "<script>alert('x')</script> \"кавычки\""},
                     "HTTP://Site.test:80/%D0%BF%D1%83%D1%82%D1%8C?q=\"><script>x</script>&a=1"};
    std::string html = BrowserPageHtml(page);

    EXPECT_TRUE(Has(html, "<title>Заголовок &lt;b&gt;&amp;&lt;/b&gt;</title>")) << html;
    EXPECT_TRUE(Has(html, "<h1>Заголовок &lt;b&gt;&amp;&lt;/b&gt;</h1>")) << html;
    // The display form has scheme and host in lower case, no :80, and the path decoded to "путь";
    // the query is then escaped for HTML. The code tags around it stay real markup, so the
    // paragraph's own text has to be escaped without escaping them.
    std::string shown = "<code>http://site.test/путь?q=&quot;&gt;&lt;script&gt;x&lt;/script&gt;&amp;a=1</code>";
    EXPECT_TRUE(Has(html, "<p>До " + shown + " и снова " + shown + ".</p>")) << html;
    EXPECT_TRUE(Has(html, "<p>&lt;script&gt;alert(&apos;x&apos;)&lt;/script&gt; &quot;кавычки&quot;</p>")) << html;
    // Looks at the whole document, so it also catches a raw tag in a place that the checks above
    // do not compare.
    EXPECT_FALSE(Has(html, "<script")) << html;
}

TEST(LoadErrorPage, NamesTheReasonAndOnlyALoadGivenUpForAnotherHasNone)
{
    std::string const address = "https://site.test/";
    struct {
        char const* domain;
        int code;
        char const* message;
        char const* title; // null: no page
        char const* says;
        bool offersRetry;
    } const rows[] = {
        {"WebKitNetworkError", 302, "Load request cancelled", nullptr, "", false},
        {"WebKitPolicyError", 102, "Frame load was interrupted", nullptr, "", false},
        {"g-io-error-quark", G_IO_ERROR_CONNECTION_REFUSED, "Could not connect to site.test: Connection refused",
         "Не удалось открыть страницу", "Браузер не смог загрузить {address}: соединение отклонено.", true},
        {"g-io-error-quark", G_IO_ERROR_TIMED_OUT, "Socket I/O timed out", "Не удалось открыть страницу",
         "Браузер не смог загрузить {address}: время ожидания истекло.", true},
        {"WebKitErrorDomain", 300, "WebKit encountered an internal error", "Не удалось открыть страницу",
         "Браузер не смог загрузить {address}: внутренняя ошибка веб-движка.", true},
        // The engine's policy refuses it every time.
        {"WebKitPolicyError", 103, "Not allowed to use restricted network port", "Не удалось открыть страницу",
         "Браузер не смог загрузить {address}: браузеру запрещено подключаться к этому порту.", false},
        {"g-tls-error-quark", G_TLS_ERROR_BAD_CERTIFICATE, "Unacceptable TLS certificate", "Соединение не защищено",
         "Браузер не открыл {address}: сертификату сервера нельзя доверять.", false},
        // Another TLS failure is no certificate problem.
        {"g-tls-error-quark", G_TLS_ERROR_EOF, "TLS connection closed unexpectedly", "Не удалось открыть страницу",
         "Браузер не смог загрузить {address}: защищённое соединение неожиданно закрылось.", true},
        // A reason nobody gave, or the library's own words with their stop.
        {"x-unknown-quark", 1, "", "Не удалось открыть страницу", "Браузер не смог загрузить {address}.", true},
        {"x-unknown-quark", 1, "Odd trouble.", "Не удалось открыть страницу",
         "Браузер не смог загрузить {address}: Odd trouble.", true},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.domain) + " " + std::to_string(row.code));
        auto error = Made(row.domain, row.code, row.message);
        std::optional<BrowserPage> page = LoadErrorPage(address, error.get());
        if (!row.title) {
            EXPECT_FALSE(page);
            continue;
        }
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title, row.title);
        EXPECT_EQ(page->address, address);
        ASSERT_FALSE(page->paragraphs.empty());
        EXPECT_EQ(page->paragraphs[0], row.says);
        bool offersRetry = false;
        for (std::string const& paragraph : page->paragraphs)
            offersRetry = offersRetry || Has(paragraph, "F5");
        EXPECT_EQ(offersRetry, row.offersRetry);
    }
}

} // namespace
} // namespace platform::web
