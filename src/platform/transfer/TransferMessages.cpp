/*
 * Builds the Russian sentences that a failed download shows. Text from servers and libraries is
 * cleaned by OutsideText, and reasons also get their closing mark from Sentence, so the functions
 * in message mostly join fixed words with prepared parts. Nothing here keeps state.
 */
#include "platform/transfer/TransferMessages.h"

#include "platform/foundation/GLibHolders.h"

#include <glib.h>

namespace platform::transfer::detail {
namespace {

// A message of another's, ended as a sentence.
std::string Sentence(std::string_view reason)
{
    // The empty case has to return first, because back() needs at least one character. "Connection
    // reset" gains a full stop, while "Try again!" stays as it is. Comparing single bytes works in
    // UTF-8, since no byte of a longer character equals an ASCII mark.
    std::string text = OutsideText(reason);
    if (text.empty())
        return "причина неизвестна.";
    if (text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

// A string_view cannot be joined to a string with + directly. The text is copied as it is, without
// OutsideText's cleaning or limit.
std::string Str(std::string_view text)
{
    return std::string(text);
}

} // namespace

std::string OutsideText(std::string_view text, std::size_t limit)
{
    // Broken bytes are replaced first, because the g_utf8 calls below may read past the end on
    // invalid UTF-8.
    foundation::GCharPtr valid(g_utf8_make_valid(text.data(), gssize(text.size())));
    std::string out;
    std::size_t characters = 0;
    bool pendingSpace = false;
    for (char const* p = valid.get(); *p; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        // Controls (line breaks and tabs included) would break the line
        // of a dialog; runs of them and of spaces become one space.
        if (g_unichar_iscntrl(c) || g_unichar_isspace(c)) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: " a \n b " becomes "a b".
            pendingSpace = !out.empty();
            continue;
        }
        // The limit counts characters, not bytes, and the ellipsis comes on top. A waiting space
        // counts too, so no space ends up before the ellipsis: with a limit of 5, "abcd ef"
        // becomes "abcd…".
        if (characters + (pendingSpace ? 1 : 0) >= limit) {
            out += "…";
            return out;
        }
        if (pendingSpace) {
            out += ' ';
            ++characters;
            pendingSpace = false;
        }
        out.append(p, g_utf8_next_char(p) - p);
        ++characters;
    }
    return out;
}

namespace message {

std::string ErrorStatus(unsigned status, std::string_view reasonPhrase)
{
    std::string phrase = OutsideText(reasonPhrase);
    // A server may send no phrase, and one of blanks alone is empty after cleaning; the brackets
    // are then left out. Otherwise 404 with "Not Found" ends in "404 (Not Found).".
    if (phrase.empty())
        return "Сервер ответил " + std::to_string(status) + ".";
    return "Сервер ответил " + std::to_string(status) + " (" + phrase + ").";
}

std::string ConnectionFailed(std::string_view server, ConnectionProblem problem, std::string_view reason)
{
    // Refused, TimedOut and Insecure say the cause themselves and leave `reason` unused.
    switch (problem) {
    case ConnectionProblem::Refused:
        return "Не удалось подключиться к " + Str(server) + ": соединение отклонено.";
    case ConnectionProblem::HostNotFound:
        return "Сервер " + Str(server) + " не найден: " + Sentence(reason);
    case ConnectionProblem::Unreachable:
        return "Сервер " + Str(server) + " недоступен: " + Sentence(reason);
    case ConnectionProblem::TimedOut:
        return "Сервер " + Str(server) + " не ответил вовремя.";
    case ConnectionProblem::Insecure:
        // The engine does not say what is wrong with the certificate.
        return "Защищённое соединение с " + Str(server) + " отклонено: его сертификату нельзя доверять.";
    // Leaves the switch for the general sentence below. With no default, a compiler can warn when
    // a new problem has no case.
    case ConnectionProblem::Other:
        break;
    }
    return "Загрузка с " + Str(server) + " не удалась: " + Sentence(reason);
}

std::string BrokenOff(std::string_view server, std::string_view reason)
{
    return "Загрузка с " + Str(server) + " прервалась: " + Sentence(reason);
}

std::string ShortBody(std::string_view server, std::int64_t received, std::int64_t expected)
{
    return "Загрузка с " + Str(server) + " прервалась: получено " + std::to_string(received) + " байт из " +
           std::to_string(expected) + ".";
}

std::string Stalled(std::string_view server, int seconds)
{
    return "Загрузка с " + Str(server) + " прервалась: за " + std::to_string(seconds) +
           " с от сервера не пришло ни байта.";
}

// The path goes in whole, however long; just the reason is cleaned and cut.
std::string WriteFailed(std::string_view path, std::string_view reason)
{
    return "Не удаётся записать файл «" + Str(path) + "»: " + Sentence(reason);
}

std::string StagingNotMade(std::string_view parent, std::string_view reason)
{
    return "Не удаётся создать временную папку загрузок в «" + Str(parent) + "»: " + Sentence(reason);
}

std::string StagingFailed(std::string_view folder, std::string_view reason)
{
    return "Не удаётся записать во временную папку загрузок «" + Str(folder) + "»: " + Sentence(reason);
}

std::string NetworkProcessEnded(std::string_view server)
{
    return "Загрузка с " + Str(server) + " прервалась: сетевой процесс браузера неожиданно завершился.";
}

// The address is outside text here, so a very long one is cut at OutsideText's default of 200
// characters.
std::string NotHttp(std::string_view address)
{
    return "«" + OutsideText(address) + "» нельзя скачать: это не адрес http или https.";
}

std::string NoAddress()
{
    return "Не указан адрес загрузки.";
}

std::string NoFile(std::string_view address)
{
    return "Не указан файл для загрузки «" + OutsideText(address) + "».";
}

std::string AlreadyStarted()
{
    return "Эта загрузка уже начата.";
}

} // namespace message
} // namespace platform::transfer::detail
