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
        return "unknown reason.";
    if (text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

std::string DescribeCertificateProblem(GTlsCertificateFlags flags)
{
    if (flags & G_TLS_CERTIFICATE_UNKNOWN_CA)
        return "its certificate is not signed by a known authority";
    if (flags & G_TLS_CERTIFICATE_BAD_IDENTITY)
        return "its certificate belongs to another site";
    if (flags & (G_TLS_CERTIFICATE_NOT_ACTIVATED | G_TLS_CERTIFICATE_EXPIRED))
        return "its certificate is not valid at this time";
    if (flags & G_TLS_CERTIFICATE_REVOKED)
        return "its certificate has been revoked";
    if (flags & G_TLS_CERTIFICATE_INSECURE)
        return "its certificate uses insecure cryptography";
    return "its certificate cannot be trusted";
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
        std::string server = g_uri_get_host(uri) ? g_uri_get_host(uri) : "the server";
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
                "\"" + impl.uri.RawUri() + "\" cannot be downloaded: it is not a valid http address.");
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
            return self->Fail("The server answered " + std::to_string(int(status)) + " (" + phrase + ").");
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
            return self->Fail("The download from " + self->Server() + " broke off: " + Sentence(error.Message()));

        gsize size = g_bytes_get_size(bytes.get());
        if (size == 0) {
            if (self->expected >= 0 && self->received < self->expected)
                return self->Fail("The download from " + self->Server() + " broke off after "
                    + std::to_string(self->received) + " of " + std::to_string(self->expected) + " bytes.");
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
        return "Writing the file \"" + filePath + "\" failed: " + Sentence(error.Message());
    }

    std::string ConnectionFailure(GError const* error) const
    {
        std::string server = Server();
        std::string reason = Sentence(error ? error->message : "");
        if (GTlsCertificateFlags flags = soup_message_get_tls_peer_certificate_errors(message.get()))
            return "The secure connection to " + server + " was refused: " + DescribeCertificateProblem(flags) + ".";
        if (!error)
            return "The download from " + server + " failed.";
        if (error->domain == G_TLS_ERROR)
            return "The secure connection to " + server + " failed: " + reason;
        if (error->domain == G_RESOLVER_ERROR)
            return "The server " + server + " could not be found: " + reason;
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED))
            return "Could not connect to " + server + ": the connection was refused.";
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
            return "The server " + server + " did not answer in time.";
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE)
            || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE))
            return "The server " + server + " cannot be reached: " + reason;
        return "The download from " + server + " failed: " + reason;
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
