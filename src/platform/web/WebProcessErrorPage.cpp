/*
 * Builds the HTML that WebProcessRecovery shows in place of a page whose process ended. Both
 * public functions compose a body and wrap it with the same Page helper. Addresses go through
 * Shown or Escaped on their way in, because they come from the web and would otherwise be read as
 * markup.
 */
#include "platform/web/WebProcessErrorPage.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"

#include <glib.h>

namespace platform::web {
namespace {

std::string Escaped(std::string const& text)
{
    // Quotes are escaped as well as angle brackets and ampersands, so the result also fits inside
    // a quoted attribute.
    foundation::GCharPtr escaped(g_markup_escape_text(text.c_str(), -1));
    return escaped.get();
}

std::string Shown(std::string const& address)
{
    // The display form is taken first and escaped after; an address that has none is shown as it
    // is.
    return Escaped(foundation::UriDisplayForm(address).value_or(address));
}

// Inserts title and body as they stand, so callers must escape whatever they did not write
// themselves.
std::string Page(std::string const& title, std::string const& body)
{
    return "<!doctype html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:3em;max-width:40em}code,a{word-break:break-all}</style>"
           "</head><body><h1>" +
           title + "</h1>" + body + "</body></html>";
}

} // namespace

std::string RepeatedEndPage(std::string const& address)
{
    return Page("Не удалось показать страницу",
                "<p>Процесс, который показывал страницу <code>" + Shown(address) +
                    "</code>, дважды за минуту неожиданно завершился, поэтому страница не загружается снова сама.</p>"
                    "<p>Чтобы попробовать ещё раз, нажмите Enter в адресной строке.</p>");
}

std::string PostAnswerPage(std::string const& address, int stepsBack, std::string const& sentFrom)
{
    // The caller counts the error pages lying on top of the answer: the first one gets 1 and links
    // to history.go(-1), and if its process ends too, the next gets 2 and skips over both.
    std::string body = "<p>Процесс, который показывал страницу <code>" + Shown(address) +
                       "</code>, неожиданно завершился. Эта страница — ответ на отправленную форму, поэтому браузер "
                       "не загружает её снова сам: форма ушла бы ещё раз и могла бы повторить заказ или платёж.</p>"
                       "<p><a href=\"javascript:history.go(-" +
                       std::to_string(stepsBack) + ")\">Отправить форму ещё раз</a></p>";
    // Only a web address: from this page (whose origin is its own) a link to
    // a file or to data would not open, and a script link would run here.
    if (g_str_has_prefix(sentFrom.c_str(), "https://") || g_str_has_prefix(sentFrom.c_str(), "http://"))
        body += "<p><a href=\"" + Escaped(sentFrom) + "\">Вернуться к странице с формой, не отправляя её</a> (" +
                Shown(sentFrom) + ")</p>";
    body += "<p>Кнопка «Назад» на этой странице может отправить форму снова.</p>";
    return Page("Форма не отправлена ещё раз", body);
}

} // namespace platform::web
