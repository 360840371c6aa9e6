#include "platform/web/LoadErrorPage.h"

#include "platform/foundation/FailureReasons.h"

#include <gio/gio.h>
#include <webkit/webkit.h>

namespace platform::web {
namespace {

bool WasGivenUp(GError const* error)
{
    return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
           g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

// The engine refuses the addresses its policy forbids (a blocked port, a
// scheme it cannot show) every time: trying again is no help.
bool IsWorthRetrying(GError const* error)
{
    return error->domain != WEBKIT_POLICY_ERROR;
}

// ": reason." after a sentence, or just its full stop when there is no
// reason to give.
std::string Because(std::string reason)
{
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "." : ": " + reason + ".";
}

} // namespace

std::optional<BrowserPage> LoadErrorPage(std::string const& address, GError const* error)
{
    if (!error || WasGivenUp(error))
        return std::nullopt;
    std::string because = Because(foundation::FailureReason(error));
    if (g_error_matches(error, G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE)) {
        return BrowserPage{"Соединение не защищено",
                           {"Браузер не открыл {address}" + because,
                            "Сертификат подтверждает, что вы соединились с самим сайтом, и никто другой не может "
                            "читать или подменять то, что вы ему отправляете и от него получаете. Этому сертификату "
                            "верить нельзя: под видом сайта может оказаться кто угодно.",
                            "Поэтому браузер ничего не показывает с этого сайта, и перейти на него отсюда нельзя."},
                           address};
    }
    BrowserPage page{"Не удалось открыть страницу", {"Браузер не смог загрузить {address}" + because}, address};
    if (IsWorthRetrying(error))
        page.paragraphs.push_back("Чтобы попробовать ещё раз, нажмите F5.");
    return page;
}

} // namespace platform::web
