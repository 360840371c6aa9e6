#include "platform/foundation/FailureReasons.h"

#include <gio/gio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace platform::foundation {
namespace {

enum class By { Errno, Code, Domain, Text };

using enum ConnectionProblem;

struct Row {
    By by;
    std::string_view domain; // By::Code, By::Domain: the name of the domain's quark
    int code;                // By::Code: the domain's code; By::Errno: the errno
    // By::Text: the library's English text, in which "{}" stands for any
    // text, shown as it is, and "{reason}" for a reason of its own, which is
    // looked up in turn. The Russian holds the same in the same order.
    std::string_view text;
    std::string_view russian; // none for By::Domain
    ConnectionProblem problem;
};

constexpr Row Errno(int error, std::string_view russian, ConnectionProblem problem = Other)
{
    return {By::Errno, {}, error, {}, russian, problem};
}

constexpr Row Code(std::string_view domain, int code, std::string_view russian, ConnectionProblem problem = Other)
{
    return {By::Code, domain, code, {}, russian, problem};
}

// Every code of the domain is that problem; the reason comes from its code
// or its text.
constexpr Row Domain(std::string_view domain, ConnectionProblem problem)
{
    return {By::Domain, domain, 0, {}, {}, problem};
}

constexpr Row Text(std::string_view english, std::string_view russian, ConnectionProblem problem = Other)
{
    return {By::Text, {}, 0, english, russian, problem};
}

// The engine hands its errors between processes by domain name, so these
// are names rather than quarks.
constexpr std::string_view gio = "g-io-error-quark";
// No row names this domain; its entries come from the errno rows alone, in the second pass of
// Lookup.
constexpr std::string_view gfile = "g-file-error-quark";
constexpr std::string_view tls = "g-tls-error-quark";
constexpr std::string_view resolver = "g-resolver-error-quark";
constexpr std::string_view soupSession = "soup-session-error-quark";
constexpr std::string_view webkitNetwork = "WebKitNetworkError";
constexpr std::string_view webkitPolicy = "WebKitPolicyError";
constexpr std::string_view webkitDownload = "WebKitDownloadError";

// An errno row also gives the G_IO_ERROR and G_FILE_ERROR code that GLib
// makes of that errno, and the C library's English text for it, unless an
// earlier row has that code or text already. A "failed" code of any domain
// has no row: its message says more. A row's connection problem, where it
// has one, is that of its code or text; a text's "{reason}" may name one too.
constexpr Row rows[] = {
    // Files and folders.
    Errno(ENOSPC, "на диске не осталось места"),
    Errno(EDQUOT, "превышена дисковая квота"),
    Errno(EROFS, "файловая система доступна только для чтения"),
    Errno(EACCES, "доступ запрещён"),
    Errno(EPERM, "операция не разрешена"),
    Errno(ENOENT, "нет такого файла или папки"),
    Errno(EEXIST, "файл с таким именем уже есть"),
    Errno(EISDIR, "это папка, а не файл"),
    Errno(ENOTDIR, "часть пути — не папка"),
    Errno(ENOTEMPTY, "папка не пуста"),
    Errno(ENAMETOOLONG, "имя слишком длинное"),
    Errno(ELOOP, "слишком много символических ссылок"),
    Errno(EFBIG, "файл слишком велик"),
    Errno(EIO, "ошибка ввода-вывода"),
    Errno(EMFILE, "открыто слишком много файлов"),
    Errno(ENFILE, "в системе открыто слишком много файлов"),
    Errno(ENOMEM, "не хватает памяти"),
    Errno(EBUSY, "устройство или ресурс заняты"),
    Errno(ETXTBSY, "файл занят"),
    Errno(ENXIO, "нет такого устройства или адреса"),
    Errno(ENODEV, "нет такого устройства"),
    Errno(EINVAL, "недопустимый аргумент"),
    Errno(EAGAIN, "ресурс временно недоступен"),
    Errno(ECANCELED, "операция отменена"),
    Errno(EOPNOTSUPP, "операция не поддерживается"),
    // Connections.
    Errno(ECONNREFUSED, "соединение отклонено", Refused),
    Errno(ECONNRESET, "соединение сброшено"),
    Errno(ECONNABORTED, "соединение разорвано"),
    Errno(ETIMEDOUT, "время ожидания истекло", TimedOut),
    Errno(EHOSTUNREACH, "нет пути к серверу", Unreachable),
    Errno(ENETUNREACH, "сеть недоступна", Unreachable),
    Errno(ENETDOWN, "сеть не работает"),
    Errno(EPIPE, "соединение закрыто"),
    Errno(ENOTCONN, "нет соединения"),
    Errno(EADDRINUSE, "адрес уже используется"),
    Errno(EADDRNOTAVAIL, "адрес недоступен"),
    Errno(EMSGSIZE, "сообщение слишком велико"),
    Errno(EPROTO, "ошибка протокола"),

    Code(gio, G_IO_ERROR_HOST_NOT_FOUND, "сервер не найден", HostNotFound),
    Code(gio, G_IO_ERROR_PARTIAL_INPUT, "соединение закрылось раньше, чем пришли все данные"),
    Code(gio, G_IO_ERROR_CLOSED, "поток уже закрыт"),
    Code(gio, G_IO_ERROR_INVALID_DATA, "данные повреждены"),
    Code(gio, G_IO_ERROR_PROXY_FAILED, "не удалось подключиться через прокси-сервер"),
    Code(gio, G_IO_ERROR_PROXY_AUTH_FAILED, "прокси-сервер не принял учётные данные"),
    Code(gio, G_IO_ERROR_PROXY_NEED_AUTH, "прокси-сервер требует входа"),
    Code(gio, G_IO_ERROR_PROXY_NOT_ALLOWED, "прокси-сервер не пропускает это соединение"),
    Code(tls, G_TLS_ERROR_UNAVAILABLE, "защищённые соединения недоступны"),
    Code(tls, G_TLS_ERROR_BAD_CERTIFICATE, "сертификату сервера нельзя доверять"),
    Code(tls, G_TLS_ERROR_NOT_TLS, "сервер не поддерживает защищённое соединение"),
    Code(tls, G_TLS_ERROR_HANDSHAKE, "не удалось установить защищённое соединение"),
    Code(tls, G_TLS_ERROR_CERTIFICATE_REQUIRED, "сервер требует сертификат пользователя"),
    Code(tls, G_TLS_ERROR_EOF, "защищённое соединение неожиданно закрылось"),
    Code(tls, G_TLS_ERROR_INAPPROPRIATE_FALLBACK, "замечена попытка понизить версию защищённого соединения"),
    Code(resolver, G_RESOLVER_ERROR_NOT_FOUND, "имя сервера не найдено"),
    Code(resolver, G_RESOLVER_ERROR_TEMPORARY_FAILURE, "служба имён временно недоступна"),
    Code(resolver, G_RESOLVER_ERROR_INTERNAL, "внутренняя ошибка поиска адреса сервера"),
    Domain(tls, Insecure),
    Domain(resolver, HostNotFound),
    // libsoup 3's SoupSessionError, from PARSING on.
    Code(soupSession, 0, "ответ сервера не удалось разобрать"),
    Code(soupSession, 1, "ответ сервера в непонятной кодировке"),
    Code(soupSession, 2, "слишком много перенаправлений"),
    Code(soupSession, 3, "запрос пришлось повторять слишком много раз"),
    Code(soupSession, 4, "сервер перенаправил запрос, не сказав куда"),
    Code(soupSession, 5, "сервер перенаправил запрос на недопустимый адрес"),
    // The engine's own: WebKitNetworkError, WebKitPolicyError and
    // WebKitDownloadError. A download's network error (499) carries the
    // library's message.
    Code(webkitNetwork, 300, "ошибка передачи данных"),
    Code(webkitNetwork, 301, "неизвестный протокол"),
    Code(webkitNetwork, 302, "загрузка отменена"),
    Code(webkitNetwork, 303, "файл не существует"),
    Code(webkitPolicy, 100, "браузер не умеет показывать содержимое такого типа"),
    Code(webkitPolicy, 101, "браузер не может открыть этот адрес"),
    Code(webkitPolicy, 102, "загрузка прервана"),
    Code(webkitPolicy, 103, "браузеру запрещено подключаться к этому порту"),
    Code(webkitDownload, 400, "загрузка отменена"),

    // What libsoup, glib-networking, GIO and the engine say in English when
    // only the text comes through.
    Text("Connection terminated unexpectedly", "соединение неожиданно закрылось"),
    Text("Network stream unexpectedly closed", "соединение неожиданно закрылось"),
    Text("Could not parse HTTP response", "ответ сервера не удалось разобрать"),
    Text("Unrecognized HTTP response encoding", "ответ сервера в непонятной кодировке"),
    Text("Header too big", "заголовок ответа слишком велик"),
    Text("Too many redirects", "слишком много перенаправлений"),
    Text("Message was restarted too many times", "запрос пришлось повторять слишком много раз"),
    Text("Location header is missing or empty in response headers", "сервер перенаправил запрос, не сказав куда"),
    Text("Invalid URI “{}” in Location response header", "сервер перенаправил запрос на недопустимый адрес «{}»"),
    Text("Operation was cancelled", "операция отменена"),
    Text("User cancelled the download", "загрузка отменена"),
    Text("Load request cancelled", "загрузка отменена"),
    Text("Not allowed to use restricted network port", "браузеру запрещено подключаться к этому порту"),
    Text("WebKit encountered an internal error", "внутренняя ошибка веб-движка"),
    Text("Unacceptable TLS certificate", "сертификату сервера нельзя доверять", Insecure),
    Text("Unacceptable TLS certificate authority", "центру сертификации сервера нельзя доверять", Insecure),
    Text("TLS connection closed unexpectedly", "защищённое соединение неожиданно закрылось", Insecure),
    Text("Server required TLS certificate", "сервер требует сертификат пользователя", Insecure),
    Text("Error performing TLS handshake", "не удалось установить защищённое соединение", Insecure),
    Text("Error performing TLS handshake: {reason}", "не удалось установить защищённое соединение: {reason}", Insecure),
    Text("Peer sent fatal TLS alert: {reason}", "сервер прервал защищённое соединение: {reason}", Insecure),
    Text("Socket I/O timed out", "время ожидания истекло", TimedOut),
    Text("The operation timed out", "время ожидания истекло", TimedOut),
    Text("Connection is closed", "соединение закрыто"),
    Text("Name or service not known", "такое имя неизвестно"),
    Text("Temporary failure in name resolution", "служба имён временно недоступна"),
    Text("No address associated with hostname", "у этого имени нет адреса"),
    Text("Could not connect to {}: {reason}", "не удалось подключиться к {}: {reason}"),
    Text("Could not connect: {reason}", "не удалось подключиться: {reason}"),
    Text("Error resolving “{}”: {reason}", "не удалось найти адрес «{}»: {reason}", HostNotFound),
    Text("Error writing to file: {reason}", "ошибка записи в файл: {reason}"),
    Text("Error reading from file: {reason}", "ошибка чтения файла: {reason}"),
    Text("Error opening file “{}”: {reason}", "не удаётся открыть файл «{}»: {reason}"),
    Text("Error creating directory “{}”: {reason}", "не удаётся создать папку «{}»: {reason}"),
};

// A reason in Russian and the connection problem it tells of.
struct Meaning {
    std::string_view russian;
    ConnectionProblem problem;
};

struct Lookup {
    std::map<std::pair<std::string_view, int>, Meaning> byCode;
    std::map<std::string_view, ConnectionProblem> byDomain;
    std::map<int, std::string_view> byErrno;
    std::vector<std::pair<std::string, Meaning>> byText;

    Lookup()
    {
        for (Row const& row : rows) {
            switch (row.by) {
            case By::Code:
                byCode.emplace(std::pair(row.domain, row.code), Meaning{row.russian, row.problem});
                break;
            case By::Domain:
                byDomain.emplace(row.domain, row.problem);
                break;
            case By::Text:
                byText.emplace_back(row.text, Meaning{row.russian, row.problem});
                break;
            case By::Errno:
                byErrno.emplace(row.code, row.russian);
                break;
            }
        }
        // After the explicit rows, which come first where both have a say.
        for (Row const& row : rows) {
            if (row.by != By::Errno)
                continue;
            Meaning meaning{row.russian, row.problem};
            if (int code = g_io_error_from_errno(row.code); code != G_IO_ERROR_FAILED)
                byCode.emplace(std::pair(gio, code), meaning);
            if (int code = g_file_error_from_errno(row.code); code != G_FILE_ERROR_FAILED)
                byCode.emplace(std::pair(gfile, code), meaning);
            if (char const* english = strerrordesc_np(row.code))
                byText.emplace_back(english, meaning);
        }
    }
};

// Built on the first call and constant from then on; C++ makes the initialisation of a local
// static happen once even if threads race to it.
Lookup const& Table()
{
    static Lookup const lookup;
    return lookup;
}

// Changes ASCII letters only and ignores the locale, so the bytes of UTF-8 characters such as the
// curly quotes in the patterns must match exactly.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Compares byte by byte after the length check, which also keeps the index within both views.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The first place at or after `from` where `part` occurs, ignoring ASCII case, or npos. Adding the
// part's size to `at`, rather than subtracting it from the text's size, avoids wrapping round when
// the part is the longer one.
std::size_t FindText(std::string_view text, std::string_view part, std::size_t from)
{
    for (std::size_t at = from; at + part.size() <= text.size(); ++at)
        if (SameText(text.substr(at, part.size()), part))
            return at;
    return std::string_view::npos;
}

// A message as the table compares it: without the space around it and a
// full stop at its end.
std::string_view Trimmed(std::string_view text)
{
    // Whitespace is listed by hand, so the result does not depend on the locale.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    // Full stops and spaces may be mixed at the end: "Header too big. " loses the space, then the
    // stop. A pattern in the table must therefore not end in a full stop, or it could never match.
    while (!text.empty() && (space(text.back()) || text.back() == '.'))
        text.remove_suffix(1);
    return text;
}

// Neither marker occurs inside the other, so a search for one cannot stop at the other.
constexpr std::string_view anyText = "{}";
constexpr std::string_view reasonText = "{reason}";

// The next hole in `pattern` from `from`: where it starts and how long it is.
std::pair<std::size_t, std::size_t> NextHole(std::string_view pattern, std::size_t from)
{
    std::size_t any = pattern.find(anyText, from);
    std::size_t reason = pattern.find(reasonText, from);
    // npos is the largest value, so a marker that is absent loses the comparison, and when both
    // are absent the result is npos with length 0.
    if (reason < any)
        return {reason, reasonText.size()};
    return {any, any == std::string_view::npos ? 0 : anyText.size()};
}

// Whether `text` is `pattern` with something in each hole; what is in them
// goes to `filled`.
bool Matches(std::string_view pattern, std::string_view text, std::vector<std::string_view>& filled)
{
    // The caller reuses one vector for row after row, and a row that fails halfway leaves pieces
    // behind.
    filled.clear();
    // `p` is the position in the pattern and `t` the one in the text. For "Could not connect to
    // {}: {reason}" and "Could not connect to example.org: Connection refused", the opening
    // literal takes `t` to 21, the first hole takes "example.org" up to ": ", and the last takes
    // "Connection refused".
    std::size_t p = 0;
    std::size_t t = 0;
    while (true) {
        auto [hole, holeSize] = NextHole(pattern, p);
        std::string_view literal =
            pattern.substr(p, hole == std::string_view::npos ? std::string_view::npos : hole - p);
        // substr cuts a text that is too short, and the difference in length then fails the
        // comparison.
        if (!SameText(text.substr(t, literal.size()), literal))
            return false;
        t += literal.size();
        // After the last literal the whole text must be used up, so a pattern without holes does
        // not match a longer message that merely begins with it.
        if (hole == std::string_view::npos)
            return t == text.size();
        p = hole + holeSize;
        auto [nextHole, nextSize] = NextHole(pattern, p);
        std::string_view after =
            pattern.substr(p, nextHole == std::string_view::npos ? std::string_view::npos : nextHole - p);
        // A hole holds something, up to the first place the text goes on as
        // the pattern does; the last one holds the rest.
        std::size_t end =
            after.empty() && nextHole == std::string_view::npos ? text.size() : FindText(text, after, t + 1);
        // An empty last hole fails here, as `end` equals `t` when the text has already run out.
        // There is no second try with a later `end`.
        if (end == std::string_view::npos || end <= t)
            return false;
        filled.push_back(text.substr(t, end - t));
        // Stops in front of the literal that ended the hole; the next round compares it and steps
        // over it.
        t = end;
    }
}

struct Classified {
    std::string reason;
    ConnectionProblem problem = Other;
};

Classified OfText(std::string_view message);

// The Russian of a matched row, its holes filled, and the first problem
// that it or a reason in it tells of.
Classified Filled(Meaning const& meaning, std::vector<std::string_view> const& filled)
{
    Classified out{{}, meaning.problem};
    std::string_view russian = meaning.russian;
    std::size_t p = 0;
    for (std::string_view part : filled) {
        auto [hole, holeSize] = NextHole(russian, p);
        if (hole == std::string_view::npos)
            break;
        out.reason.append(russian.substr(p, hole - p));
        if (russian.substr(hole, holeSize) == reasonText) {
            Classified inner = OfText(part);
            out.reason += inner.reason;
            out.problem = std::min(out.problem, inner.problem);
        } else {
            out.reason += part;
        }
        p = hole + holeSize;
    }
    out.reason.append(russian.substr(p));
    return out;
}

// The Russian for a library's message, or the message itself.
Classified OfText(std::string_view message)
{
    std::string_view text = Trimmed(message);
    std::vector<std::string_view> filled;
    for (auto const& [english, meaning] : Table().byText)
        if (Matches(english, text, filled))
            return Filled(meaning, filled);
    return {std::string(message), Other};
}

// A known code gives the reason; the problem is the domain's, else the
// code's, else the message's.
Classified Classify(std::string_view domain, int code, std::string_view message)
{
    auto const& table = Table();
    auto known = table.byCode.find(std::pair(domain, code));
    bool byCode = known != table.byCode.end();
    Classified out = byCode ? Classified{std::string(known->second.russian), known->second.problem} : OfText(message);
    if (auto whole = table.byDomain.find(domain); whole != table.byDomain.end())
        out.problem = whole->second;
    else if (byCode && out.problem == Other)
        out.problem = OfText(message).problem;
    return out;
}

Classified Classify(GError const* error)
{
    if (!error)
        return {};
    return Classify(g_quark_to_string(error->domain), error->code, error->message ? error->message : "");
}

} // namespace

std::string FailureReason(std::string_view domain, int code, std::string_view message)
{
    return Classify(domain, code, message).reason;
}

std::string FailureReason(GError const* error)
{
    return Classify(error).reason;
}

ConnectionProblem ConnectionProblemOf(std::string_view domain, int code, std::string_view message)
{
    return Classify(domain, code, message).problem;
}

ConnectionProblem ConnectionProblemOf(GError const* error)
{
    return Classify(error).problem;
}

// Uses the errno rows directly. A number without a row gets the C library's own text, which
// follows the locale and so need not be English.
std::string FailureReasonOfErrno(int error)
{
    auto const& byErrno = Table().byErrno;
    if (auto found = byErrno.find(error); found != byErrno.end())
        return std::string(found->second);
    return std::strerror(error);
}

} // namespace platform::foundation
