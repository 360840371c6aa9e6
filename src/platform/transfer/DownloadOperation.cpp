#include "platform/transfer/DownloadOperation.h"

#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/storage/StorageFileImpl.h"
#include "platform/transfer/DownloadOperationImpl.h"

#include <gio/gunixoutputstream.h>
#include <libsoup/soup.h>

#include <string>

namespace platform::transfer {
namespace {

using foundation::GObjectPtr;
using foundation::FromUserData;
using foundation::GBytesPtr;
using foundation::GErrorOut;
using foundation::ToUserData;

// Large reads keep the number of main-loop turns per megabyte low; one
// buffer at a time is all the memory a transfer holds.
constexpr gsize ReadSize = 256 * 1024;

constexpr int32_t E_FAIL = int32_t(0x80004005);

SoupSession* SharedSession()
{
    static GObjectPtr<SoupSession> session
        = GObjectPtr<SoupSession>::Adopt(soup_session_new_with_options("user-agent", "QuorviBrowser/1.0 ", nullptr));
    return session.get();
}

detail::DownloadOperationImpl& ImplOf(DownloadOperation const& operation)
{
    if (!operation)
        throw foundation::InvalidArgumentError("The download operation is null.");
    return static_cast<detail::DownloadOperationImpl&>(*operation.Impl());
}

// A message of GLib's, ended as a sentence.
std::string Sentence(std::string text)
{
    if (text.empty())
        return "причина неизвестна.";
    if (text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

std::string DescribeCertificateProblem(GTlsCertificateFlags flags)
{
    if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA)
        return "его сертификат не подписан известным центром сертификации";
    if (flags & G_TLS_CERTIFICATE_BAD_IDENTITY)
        return "его сертификат выдан другому сайту";
    if (flags & (G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_EXPIRED))
        return "срок действия его сертификата ещё не начался или уже истёк";
    if (flags & G_TLS_CERTIFICATE_REVOKED)
        return "его сертификат отозван";
    if (flags & G_TLS_CERTIFICATE_INSECURE)
        return "его сертификат использует ненадёжную криптографию";
    return "его сертификату нельзя доверять";
}

// One transfer from the request to the last byte written. Each pending
// callback holds it; it goes when the last one has run.
struct Transfer : std::enable_shared_from_this<Transfer> {
    foundation::AsyncCompletion<DownloadOperation> completion;
    DownloadOperation operation{nullptr};
    std::string filePath;
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GInputStream> body;
    GObjectPtr<GOutputStream> output;
    GBytesPtr pending;
    goffset expected = -1; // the announced length, when the body is sent as is
    goffset received = 0;

    // The server as the message now addresses it (after any redirect).
    std::string Server() const
    {
        GUri* uri = soup_message_get_uri(message.get());
        std::string server = g_uri_get_host(uri) ? g_uri_get_host(uri) : "(сервер без имени)";
        if (int port = g_uri_get_port(uri); port > 0)
            server += ":" + std::to_string(port);
        return server;
    }

    void Fail(std::string const& message) { completion.Fail(foundation::PlatformError(E_FAIL, message)); }

    void Start()
    {
        auto const& impl = ImplOf(operation);
        message = GObjectPtr<SoupMessage>::Adopt(soup_message_new("GET", impl.uri.RawUri().c_str()));
        if (!message)
            throw foundation::InvalidArgumentError(
                "«" + impl.uri.RawUri() + "» нельзя скачать: это не адрес http.");
        soup_session_send_async(SharedSession(), message.get(), G_PRIORITY_DEFAULT, nullptr, &Transfer::OnSent,
            ToUserData(shared_from_this()));
    }

    static void OnSent(GObject*, GAsyncResult* result, gpointer data)
    {
        auto self = FromUserData<Transfer>(data);
        GErrorOut error;
        self->body = GObjectPtr<GInputStream>::Adopt(soup_session_send_finish(SharedSession(), result, error.get()));
        if (!self->body)
            return self->Fail(self->ConnectionFailure(error.error()));

        SoupStatus status = soup_message_get_status(self->message.get());
        if (!SOUP_STATUS_IS_SUCCESSFUL(status)) {
            char const* phrase = soup_message_get_reason_phrase(self->message.get());
            if (!phrase || !*phrase)
                phrase = soup_status_get_phrase(status);
            return self->Fail("Сервер ответил " + std::to_string(int(status)) + " (" + phrase + ").");
        }

        try {
            auto fd = storage::detail::OpenForWriting(ImplOf(self->operation).file);
            self->output = GObjectPtr<GOutputStream>::Adopt(g_unix_output_stream_new(fd.release(), TRUE));
        } catch (...) {
            return self->completion.Fail(std::current_exception());
        }

        SoupMessageHeaders* headers = soup_message_get_response_headers(self->message.get());
        char const* coding = soup_message_headers_get_one(headers, "Content-Encoding");
        // A decoded body has its own length; only a plain one can be counted against the header.
        if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH
            && (!coding || g_ascii_strcasecmp(coding, "identity") == 0))
            self->expected = soup_message_headers_get_content_length(headers);
        self->ReadNext();
    }

    void ReadNext()
    {
        g_input_stream_read_bytes_async(
            body.get(), ReadSize, G_PRIORITY_DEFAULT, nullptr, &Transfer::OnRead, ToUserData(shared_from_this()));
    }

    static void OnRead(GObject*, GAsyncResult* result, gpointer data)
    {
        auto self = FromUserData<Transfer>(data);
        GErrorOut error;
        GBytesPtr bytes(g_input_stream_read_bytes_finish(self->body.get(), result, error.get()));
        if (!bytes)
            return self->Fail("Загрузка с " + self->Server() + " прервалась: " + Sentence(error.Message()));

        gsize size = g_bytes_get_size(bytes.get());
        if (size == 0) {
            if (self->expected >= 0 && self->received < self->expected)
                return self->Fail("Загрузка с " + self->Server() + " прервалась: получено "
                    + std::to_string(self->received) + " байт из " + std::to_string(self->expected) + ".");
            g_output_stream_close_async(
                self->output.get(), G_PRIORITY_DEFAULT, nullptr, &Transfer::OnClosed, ToUserData(self));
            return;
        }
        self->received += goffset(size);
        self->pending = std::move(bytes);
        g_output_stream_write_all_async(self->output.get(), g_bytes_get_data(self->pending.get(), nullptr), size,
            G_PRIORITY_DEFAULT, nullptr, &Transfer::OnWritten, ToUserData(self));
    }

    static void OnWritten(GObject*, GAsyncResult* result, gpointer data)
    {
        auto self = FromUserData<Transfer>(data);
        GErrorOut error;
        bool written = g_output_stream_write_all_finish(self->output.get(), result, nullptr, error.get());
        self->pending.reset();
        if (!written)
            return self->Fail(self->WriteFailure(error));
        self->ReadNext();
    }

    static void OnClosed(GObject*, GAsyncResult* result, gpointer data)
    {
        auto self = FromUserData<Transfer>(data);
        GErrorOut error;
        if (!g_output_stream_close_finish(self->output.get(), result, error.get()))
            return self->Fail(self->WriteFailure(error));
        self->completion.Complete(self->operation);
    }

    std::string WriteFailure(GErrorOut const& error) const
    {
        return "Не удаётся записать файл «" + filePath + "»: " + Sentence(error.Message());
    }

    std::string ConnectionFailure(GError const* error) const
    {
        std::string server = Server();
        std::string reason = Sentence(error ? error->message : "");
        if (GTlsCertificateFlags flags = soup_message_get_tls_peer_certificate_errors(message.get()))
            return "Защищённое соединение с " + server + " отклонено: " + DescribeCertificateProblem(flags) + ".";
        if (!error)
            return "Загрузка с " + server + " не удалась.";
        if (error->domain == G_TLS_ERROR)
            return "Не удалось установить защищённое соединение с " + server + ": " + reason;
        if (error->domain == G_RESOLVER_ERROR)
            return "Сервер " + server + " не найден: " + reason;
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED))
            return "Не удалось подключиться к " + server + ": соединение отклонено.";
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
            return "Сервер " + server + " не ответил вовремя.";
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE)
            || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE))
            return "Сервер " + server + " недоступен: " + reason;
        return "Загрузка с " + server + " не удалась: " + reason;
    }
};

} // namespace

bool DownloadOperation::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<detail::DownloadOperationImpl const*>(object) != nullptr;
}

foundation::IAsyncOperation<DownloadOperation> DownloadOperation::StartAsync()
{
    auto& impl = ImplOf(*this);
    if (impl.started)
        throw foundation::PlatformError(int32_t(0x8000000E), "This download has already been started.");
    impl.started = true;

    auto transfer = std::make_shared<Transfer>();
    transfer->operation = *this;
    transfer->filePath = impl.file.Path();
    transfer->Start();
    return transfer->completion.Operation();
}

foundation::Uri DownloadOperation::RequestedUri() const
{
    return ImplOf(*this).uri;
}

storage::StorageFile DownloadOperation::ResultFile() const
{
    return ImplOf(*this).file;
}

} // namespace platform::transfer
