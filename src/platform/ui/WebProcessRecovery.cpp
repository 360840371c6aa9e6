/*
 * Reloads a web view whose web process has ended, unless the previous end was less than 60 seconds
 * before; then an error page naming the address is loaded instead. RecoverFromWebProcessEnds ties
 * a small record to the view, and the signal handler reads and updates it to tell a first end from
 * a repeated one.
 */
#include "platform/ui/WebProcessRecovery.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"

#include <webkit/webkit.h>

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
namespace {

// A second end this soon after the first one is not worth another try:
// the page itself most likely brings the process down.
constexpr gint64 retryWindowMicroseconds = 60 * G_USEC_PER_SEC;

struct Recovery {
    std::optional<gint64> lastEnd;
};

std::string ErrorPage(std::string const& address)
{
    foundation::GCharPtr shown(g_markup_escape_text(foundation::UriDisplayForm(address).value_or(address).c_str(), -1));
    return "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Не удалось показать страницу</title>"
           "<style>body{font-family:sans-serif;margin:3em;max-width:40em}code{word-break:break-all}</style></head>"
           "<body><h1>Не удалось показать страницу</h1><p>Процесс, который показывал страницу <code>" +
           std::string(shown.get()) +
           "</code>, дважды за минуту неожиданно завершился, поэтому страница не загружается снова сама.</p>"
           "<p>Чтобы попробовать ещё раз, нажмите Enter в адресной строке.</p></body></html>";
}

void OnWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data)
{
    auto& recovery = *static_cast<Recovery*>(data);
    gint64 now = g_get_monotonic_time();
    bool endedRecently = recovery.lastEnd && now - *recovery.lastEnd < retryWindowMicroseconds;
    // Stored on each end, even one that leads to the error page: ends at 0, 50 and 100 seconds
    // give one reload, then two error pages, as the third is measured from the second.
    recovery.lastEnd = now;

    char const* uri = webkit_web_view_get_uri(view);
    std::string address = uri ? uri : "";
    if (!endedRecently || address.empty()) {
        webkit_web_view_reload(view);
        return;
    }
    std::string page = ErrorPage(address);
    // Passing the address as the content URI keeps it as the view's URI while the error page
    // shows.
    webkit_web_view_load_alternate_html(view, page.c_str(), address.c_str(), nullptr);
}

} // namespace

void RecoverFromWebProcessEnds(WebKitWebView* view)
{
    auto* recovery = new Recovery;
    // The record is freed with the view. Call this once per view: setting the key again would free
    // a record the earlier handler still uses.
    g_object_set_data_full(G_OBJECT(view), "quorvi-web-process-recovery", recovery,
                           [](gpointer data) { delete static_cast<Recovery*>(data); });
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), recovery);
}

} // namespace platform::ui
