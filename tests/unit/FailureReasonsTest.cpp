#include "platform/foundation/FailureReasons.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace platform::foundation {
namespace {

// In an unnamed namespace, so a type of the same name in another test file does not clash when
// both are linked into one program.
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

// As the engine hands an error on: by the name of its domain.
std::unique_ptr<GError, GErrorFree> Made(char const* domain, int code, char const* message)
{
    // The quark is looked up by string, so domains can be used here without calling the library
    // that defines them. The error owns a copy of the message.
    return std::unique_ptr<GError, GErrorFree>(g_error_new_literal(g_quark_from_string(domain), code, message));
}

// A specific code wins over the text: host-not-found with the message "whatever" still gives
// "сервер не найден". Codes such as G_IO_ERROR_FAILED leave the text to decide. A text with a
// colon is translated in two parts, so the host or file operation before it and the cause after it
// are each found, and an unknown cause stays in English behind a Russian beginning. "connection
// reset by peer." shows that neither case nor a final stop matters.
TEST(FailureReason, OfGErrorsIsRussianByDomainAndCodeElseByTheLibrarysText)
{
    // The reason is a fragment without a capital or a full stop, ready to follow a colon in a
    // longer sentence. An unknown error with an empty message gives an empty reason.
    struct {
        char const* domain;
        int code;
        char const* message;
        std::string reason;
    } const rows[] = {
        // By domain and code, whatever the message says.
        {"g-io-error-quark", G_IO_ERROR_NO_SPACE, "Error writing to file: No space left on device",
         "на диске не осталось места"},
        {"g-io-error-quark", G_IO_ERROR_CONNECTION_REFUSED, "Could not connect to 127.0.0.1: Connection refused",
         "соединение отклонено"},
        {"g-io-error-quark", G_IO_ERROR_PARTIAL_INPUT, "Connection terminated unexpectedly",
         "соединение закрылось раньше, чем пришли все данные"},
        {"g-io-error-quark", G_IO_ERROR_HOST_NOT_FOUND, "whatever", "сервер не найден"},
        {"g-file-error-quark", G_FILE_ERROR_ROFS, "Read-only file system",
         "файловая система доступна только для чтения"},
        {"g-tls-error-quark", G_TLS_ERROR_BAD_CERTIFICATE, "Unacceptable TLS certificate",
         "сертификату сервера нельзя доверять"},
        {"g-tls-error-quark", G_TLS_ERROR_EOF, "TLS connection closed unexpectedly",
         "защищённое соединение неожиданно закрылось"},
        {"g-resolver-error-quark", G_RESOLVER_ERROR_NOT_FOUND, "Error resolving “x.test”: Name or service not known",
         "имя сервера не найдено"},
        {"soup-session-error-quark", 2, "Too many redirects", "слишком много перенаправлений"},
        {"WebKitNetworkError", 302, "Load request cancelled", "загрузка отменена"},
        {"WebKitPolicyError", 103, "Not allowed to use restricted network port",
         "браузеру запрещено подключаться к этому порту"},
        {"WebKitDownloadError", 400, "User cancelled the download", "загрузка отменена"},
        // The engine's network error of a download carries the library's text.
        {"WebKitDownloadError", 499, "Could not connect to 127.0.0.1: Connection refused",
         "не удалось подключиться к 127.0.0.1: соединение отклонено"},
        {"WebKitDownloadError", 499, "Connection terminated unexpectedly", "соединение неожиданно закрылось"},
        {"WebKitDownloadError", 499, "connection reset by peer.", "соединение сброшено"},
        {"WebKitDownloadError", 401, "Error writing to file: No space left on device",
         "ошибка записи в файл: на диске не осталось места"},
        {"WebKitDownloadError", 499, "Error resolving “x.test”: Name or service not known",
         "не удалось найти адрес «x.test»: такое имя неизвестно"},
        {"WebKitErrorDomain", 300, "WebKit encountered an internal error", "внутренняя ошибка веб-движка"},
        // A "failed" code says nothing: its text does.
        {"g-io-error-quark", G_IO_ERROR_FAILED, "Socket I/O timed out", "время ожидания истекло"},
        // Unknown: the library's text as it is, inside a known one too.
        {"g-io-error-quark", G_IO_ERROR_FAILED, "Something odd happened", "Something odd happened"},
        {"WebKitDownloadError", 499, "Could not connect to h.test: Odd trouble",
         "не удалось подключиться к h.test: Odd trouble"},
        {"x-unknown-quark", 7, "", ""},
    };
    for (auto const& row : rows) {
        // Owns the error for one pass of the loop; FailureReason only borrows the pointer.
        auto error = Made(row.domain, row.code, row.message);
        EXPECT_EQ(FailureReason(error.get()), row.reason) << row.domain << " " << row.code << " " << row.message;
    }
    // Null stands apart from the table because Made always builds an error. The result is an empty
    // string, the same as for an unknown error without text.
    EXPECT_EQ(FailureReason(nullptr), "");
}

TEST(ConnectionProblem, IsTheDomainsOrCodesElseTheFirstTheMessageTellsOf)
{
    using enum ConnectionProblem;
    struct {
        char const* domain;
        int code;
        char const* message;
        ConnectionProblem problem;
    } const rows[] = {
        // By domain or code, whatever the message says.
        {"g-io-error-quark", G_IO_ERROR_CONNECTION_REFUSED, "whatever", Refused},
        {"g-io-error-quark", G_IO_ERROR_HOST_NOT_FOUND, "whatever", HostNotFound},
        {"g-io-error-quark", G_IO_ERROR_HOST_UNREACHABLE, "whatever", Unreachable},
        {"g-io-error-quark", G_IO_ERROR_NETWORK_UNREACHABLE, "whatever", Unreachable},
        {"g-io-error-quark", G_IO_ERROR_TIMED_OUT, "Connection refused", TimedOut},
        {"g-resolver-error-quark", G_RESOLVER_ERROR_INTERNAL, "whatever", HostNotFound},
        {"g-tls-error-quark", G_TLS_ERROR_MISC, "whatever", Insecure},
        {"g-tls-error-quark", G_TLS_ERROR_BAD_CERTIFICATE, "Unacceptable TLS certificate", Insecure},
        // A code that names no problem, or none: by the message, and by a
        // reason inside it.
        {"g-io-error-quark", G_IO_ERROR_FAILED, "Socket I/O timed out", TimedOut},
        {"WebKitDownloadError", 499, "Could not connect to 127.0.0.1: Connection refused", Refused},
        {"WebKitDownloadError", 499, "Error resolving “x.test”: Name or service not known", HostNotFound},
        {"WebKitDownloadError", 499, "Could not connect to h.test: Network is unreachable", Unreachable},
        {"WebKitDownloadError", 499, "Could not connect to h.test: No route to host", Unreachable},
        {"WebKitDownloadError", 499, "Could not connect to h.test: Connection timed out", TimedOut},
        {"WebKitDownloadError", 499, "unacceptable TLS certificate.", Insecure},
        {"WebKitNetworkError", 300, "Error performing TLS handshake: Socket I/O timed out", TimedOut},
        {"WebKitDownloadError", 499, "Connection terminated unexpectedly", Other},
        {"WebKitDownloadError", 499, "Could not connect to tls.test: Odd trouble", Other},
        {"x-unknown-quark", 7, "", Other},
    };
    for (auto const& row : rows) {
        auto error = Made(row.domain, row.code, row.message);
        EXPECT_EQ(ConnectionProblemOf(error.get()), row.problem) << row.domain << " " << row.code << " " << row.message;
    }
    EXPECT_EQ(ConnectionProblemOf(nullptr), Other);
}

// The last row is the unknown one. Its expected text is asked of strerror at run time, since the
// wording depends on the C library and the locale. It is copied into a std::string at once,
// because a later strerror call may overwrite the buffer.
TEST(FailureReason, OfErrnosIsRussianAndAnUnknownOneKeepsTheLibrarysText)
{
    struct {
        int error;
        std::string reason;
    } const rows[] = {
        {ENOSPC, "на диске не осталось места"},
        {EROFS, "файловая система доступна только для чтения"},
        {EACCES, "доступ запрещён"},
        {ENOENT, "нет такого файла или папки"},
        {EDQUOT, "превышена дисковая квота"},
        {ENAMETOOLONG, "имя слишком длинное"},
        {ECONNRESET, "соединение сброшено"},
        {ENOTRECOVERABLE, std::strerror(ENOTRECOVERABLE)},
    };
    for (auto const& row : rows)
        EXPECT_EQ(FailureReasonOfErrno(row.error), row.reason) << row.error;
}

} // namespace
} // namespace platform::foundation
