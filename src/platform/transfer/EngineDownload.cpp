#include "platform/transfer/EngineDownload.h"

#include "platform/engine/NetworkProcessWatch.h"
#include "platform/engine/NetworkSession.h"
#include "platform/foundation/Dispatcher.h"
#include "platform/foundation/FailureReasons.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/transfer/TransferMessages.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <list>
#include <set>

namespace platform::transfer::detail {
namespace {

using foundation::GCharPtr;
using foundation::GObjectPtr;

constexpr char const* begunHereKey = "quorvi-begun-here";
bool beginning = false;

// The name the engine is given for its file (it writes under another one,
// StagedCopy knows both).
constexpr char const* stagedName = "download";

struct Claim;

// Every claim still held, the longest waiting first.
std::list<Claim*>& Waiting()
{
    static std::list<Claim*> waiting;
    return waiting;
}

// Holds a download between the engine's response and the run that takes it.
struct Claim final : foundation::detail::UriAttachment {
    Claim(std::shared_ptr<EngineDownload> held, std::string reported)
        : download(std::move(held)), address(std::move(reported))
    {
        Waiting().push_back(this);
    }
    ~Claim() override
    {
        Waiting().remove(this);
        if (download)
            download->Cancel();
    }
    std::shared_ptr<EngineDownload> download;
    std::string address;
};

} // namespace

std::chrono::milliseconds EngineDownload::StallLimit = std::chrono::seconds(60);

namespace {

// Every download not yet destroyed, for the end of a network process to reach.
std::set<EngineDownload*>& Live()
{
    static std::set<EngineDownload*> live;
    return live;
}

} // namespace

EngineDownload::EngineDownload(Key, GObjectPtr<WebKitDownload> download) : _download(std::move(download))
{
    static bool watching = false;
    if (!std::exchange(watching, true))
        engine::WhenNetworkProcessEnds([](engine::NetworkProcessId ended) {
            std::vector<std::shared_ptr<EngineDownload>> lost;
            for (EngineDownload* download : Live())
                if (download->_networkProcess == ended && !download->_concluded)
                    lost.push_back(download->shared_from_this());
            for (auto const& download : lost)
                download->OnNetworkProcessEnded();
        });
    Live().insert(this);
    // The request, read now, is kept by the engine's download object: read
    // again later, it needs nothing the engine may have lost.
    webkit_download_get_request(_download.get());
    FindNetworkProcess();
}

EngineDownload::~EngineDownload()
{
    Live().erase(this);
    if (_stallTimer)
        g_source_remove(_stallTimer);
    g_signal_handlers_disconnect_by_data(_download.get(), this);
    _staging.reset();
    // Only a reference dropped with _download: the engine's object outlives
    // its download.
}

std::shared_ptr<EngineDownload> EngineDownload::Make(GObjectPtr<WebKitDownload> download, AddressKnown addressKnown)
{
    auto self = std::make_shared<EngineDownload>(Key{}, std::move(download));
    self->_self = self;
    self->_addressKnown = std::move(addressKnown);
    self->Connect();
    return self;
}

void EngineDownload::FindNetworkProcess()
{
    if (!_networkProcess)
        _networkProcess = engine::RunningNetworkProcess();
}

bool EngineDownload::EngineHasIt()
{
    if (_lost || _engineFinished)
        return false;
    // A network process that could not be found cannot be watched either:
    // then the download is taken to be the engine's, as long as it lasts.
    return !_networkProcess || engine::NetworkProcessRuns(_networkProcess);
}

void EngineDownload::OnNetworkProcessEnded()
{
    auto keepAlive = shared_from_this();
    _lost = true;
    g_signal_handlers_disconnect_by_data(_download.get(), this);
    if (!_failure)
        _failure = Failure{message::NetworkProcessEnded(Server())};
    // As if the engine had failed it: what it wrote is still copied.
    OnFinished();
}

void EngineDownload::Track(WebKitDownload* download, AddressKnown addressKnown)
{
    Make(GObjectPtr<WebKitDownload>::Ref(download), std::move(addressKnown));
}

std::shared_ptr<EngineDownload> EngineDownload::Begin(std::string const& uri)
{
    beginning = true;
    auto download = GObjectPtr<WebKitDownload>::Adopt(
        webkit_network_session_download_uri(engine::SharedNetworkSession(), uri.c_str()));
    beginning = false;
    g_object_set_data(G_OBJECT(download.get()), begunHereKey, GINT_TO_POINTER(1));
    return Make(std::move(download));
}

bool EngineDownload::IsBegunHere(WebKitDownload* download)
{
    return beginning || g_object_get_data(G_OBJECT(download), begunHereKey);
}

std::shared_ptr<EngineDownload> EngineDownload::TakeFrom(foundation::Uri const& uri)
{
    if (auto attachment = foundation::detail::AttachmentOf(uri)) {
        auto claim = std::dynamic_pointer_cast<Claim>(attachment);
        return claim ? std::exchange(claim->download, nullptr) : nullptr;
    }
    // The address parsed again from its text holds nothing.
    for (Claim* waiting : Waiting())
        if (waiting->download && waiting->address == uri.RawUri())
            return std::exchange(waiting->download, nullptr);
    return nullptr;
}

void EngineDownload::Connect()
{
    g_signal_connect(_download.get(), "decide-destination",
                     G_CALLBACK(+[](WebKitDownload*, char* suggestedName, gpointer self) -> gboolean {
                         static_cast<EngineDownload*>(self)->OnDestinationWanted(suggestedName);
                         // The destination comes later, from WriteInto.
                         return TRUE;
                     }),
                     this);
    g_signal_connect(_download.get(), "created-destination", G_CALLBACK(+[](WebKitDownload*, char*, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnCreatedDestination();
                     }),
                     this);
    g_signal_connect(_download.get(), "received-data", G_CALLBACK(+[](WebKitDownload*, guint64, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnReceivedData();
                     }),
                     this);
    g_signal_connect(_download.get(), "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnFailed(error);
                     }),
                     this);
    g_signal_connect(
        _download.get(), "finished",
        G_CALLBACK(+[](WebKitDownload*, gpointer self) { static_cast<EngineDownload*>(self)->OnFinished(); }), this);
}

void EngineDownload::ReportAddress(std::string const& address)
{
    if (!_addressKnown)
        return;
    WebKitURIResponse* response = webkit_download_get_response(_download.get());
    char const* mediaType = response ? webkit_uri_response_get_mime_type(response) : nullptr;
    // From the main loop, not from inside the engine's signal.
    foundation::PostToUIThread([addressKnown = std::exchange(_addressKnown, {}), address,
                                mediaType = std::string(mediaType ? mediaType : ""), suggestedName = _suggestedName,
                                self = shared_from_this()] {
        addressKnown(address, mediaType, suggestedName, std::make_shared<Claim>(self, address));
    });
}

void EngineDownload::OnDestinationWanted(char const* suggestedName)
{
    auto keepAlive = shared_from_this();
    _suggestedName = suggestedName ? suggestedName : "";
    FindNetworkProcess();
    _destinationWanted = true;
    WebKitURIResponse* response = webkit_download_get_response(_download.get());
    char const* responseUri = response ? webkit_uri_response_get_uri(response) : nullptr;
    WebKitURIRequest* request = webkit_download_get_request(_download.get());
    ReportAddress(responseUri && *responseUri ? responseUri : webkit_uri_request_get_uri(request));
    if (unsigned status = response ? webkit_uri_response_get_status_code(response) : 0; status >= 400)
        return FailWith(message::ErrorStatus(status, soup_status_get_phrase(status)));
    if (_done && !_failure)
        SetDestination();
}

void EngineDownload::WriteInto(storage::detail::UniqueFd destination, std::string path, Done done)
{
    if (_concluded) {
        done(_failure ? _failure : Failure{message::BrokenOff(Server(), "")});
        return;
    }
    _copy = std::make_unique<StagedCopy>(std::move(destination), std::move(path));
    _done = std::move(done);
    _lastData = g_get_monotonic_time();
    RestartStallTimer();
    if (_destinationWanted && !_failure)
        SetDestination();
}

void EngineDownload::Cancel()
{
    if (_engineFinished)
        return;
    if (!_failure)
        _failure = Failure{message::BrokenOff(Server(), "загрузка отменена")};
    if (EngineHasIt())
        webkit_download_cancel(_download.get());
}

void EngineDownload::SetDestination()
{
    if (!EngineHasIt())
        return;
    std::string parent = StagingParent();
    int error = 0;
    _staging = StagingFolder::Make(parent, error);
    if (!_staging)
        return FailWith(message::StagingNotMade(parent, foundation::FailureReasonOfErrno(error)), true);
    GCharPtr destination(g_build_filename(_staging->Path().c_str(), stagedName, nullptr));
    webkit_download_set_allow_overwrite(_download.get(), FALSE);
    webkit_download_set_destination(_download.get(), destination.get());
}

void EngineDownload::OnCreatedDestination()
{
    // Held from the start, so that a rename or a deletion later does not
    // take the content away before it is copied.
    if (_copy && _staging)
        _copy->HoldSource(_staging->Path());
}

void EngineDownload::OnReceivedData()
{
    FindNetworkProcess();
    _lastData = g_get_monotonic_time();
    if (_copy && _copy->Due(webkit_download_get_received_data_length(_download.get())))
        StartCopy();
}

bool EngineDownload::StartCopy()
{
    if (!_copy)
        return false;
    if (!_copy->HasSource() && _staging)
        _copy->HoldSource(_staging->Path());
    if (!_copy->CanStart())
        return false;
    _lastCopyStarted = _engineFinished;
    _copy->Start([self = shared_from_this()] { self->OnCopied(); });
    return true;
}

void EngineDownload::OnCopied()
{
    if (int error = _copy->Error()) {
        FailWith(message::WriteFailed(_copy->Path(), foundation::FailureReasonOfErrno(error)));
        if (_engineFinished)
            Conclude();
        return;
    }
    if (!_engineFinished) {
        // What came while this copy ran.
        if (_copy->Due(webkit_download_get_received_data_length(_download.get())))
            StartCopy();
        return;
    }
    // Once the engine is done, one more copy takes whatever is left.
    if (_lastCopyStarted || !StartCopy())
        Conclude();
}

void EngineDownload::OnFailed(GError const* error)
{
    if (!_failure)
        _failure = Describe(error);
    WebKitURIRequest* request = webkit_download_get_request(_download.get());
    ReportAddress(webkit_uri_request_get_uri(request));
}

void EngineDownload::OnFinished()
{
    auto keepAlive = shared_from_this();
    _engineFinished = true;
    // What is left in the engine's file, after a failure too: the file keeps
    // everything that arrived. A copy under way is followed by that one.
    if (_copy && _copy->Running())
        return;
    if (!StartCopy())
        Conclude();
}

void EngineDownload::OnStalled()
{
    gint64 quiet = g_get_monotonic_time() - _lastData;
    gint64 limit = std::chrono::duration_cast<std::chrono::microseconds>(StallLimit).count();
    if (quiet < limit) {
        _stallTimer = g_timeout_add(guint((limit - quiet) / 1000 + 1), &EngineDownload::OnStallTimer, this);
        return;
    }
    auto seconds = std::chrono::ceil<std::chrono::seconds>(StallLimit).count();
    // Should its network process have ended unseen until now, the download
    // fails for that instead, and is not cancelled.
    FailWith(message::Stalled(Server(), int(seconds)));
}

gboolean EngineDownload::OnStallTimer(gpointer self)
{
    auto* download = static_cast<EngineDownload*>(self);
    download->_stallTimer = 0;
    download->OnStalled();
    return G_SOURCE_REMOVE;
}

void EngineDownload::RestartStallTimer()
{
    if (_stallTimer)
        g_source_remove(_stallTimer);
    _stallTimer = g_timeout_add(guint(StallLimit.count()), &EngineDownload::OnStallTimer, this);
}

void EngineDownload::FailWith(std::string message, bool inStaging)
{
    // First: an end of the network process found now is the reason.
    bool engineHasIt = EngineHasIt();
    if (!_failure)
        _failure = Failure{std::move(message), inStaging};
    if (engineHasIt)
        webkit_download_cancel(_download.get());
}

std::optional<EngineDownload::Failure> EngineDownload::CheckComplete() const
{
    guint64 received = webkit_download_get_received_data_length(_download.get());
    if (_copy->Written() != received)
        return Failure{message::WriteFailed(_copy->Path(), "записано " + std::to_string(_copy->Written()) +
                                                               " байт из " + std::to_string(received))};
    // Only a body sent as it is can be counted against its announced length:
    // a decoded one has a length of its own.
    WebKitURIResponse* response = webkit_download_get_response(_download.get());
    SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
    if (!headers || soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH)
        return std::nullopt;
    char const* coding = soup_message_headers_get_one(headers, "Content-Encoding");
    if (coding && g_ascii_strcasecmp(coding, "identity") != 0)
        return std::nullopt;
    goffset expected = soup_message_headers_get_content_length(headers);
    if (goffset(received) < expected)
        return Failure{message::ShortBody(Server(), std::int64_t(received), expected)};
    return std::nullopt;
}

void EngineDownload::Conclude()
{
    if (_concluded)
        return;
    _concluded = true;
    if (_stallTimer)
        g_source_remove(std::exchange(_stallTimer, 0));
    g_signal_handlers_disconnect_by_data(_download.get(), this);
    if (!_failure && _copy)
        _failure = CheckComplete();
    std::optional<StagingFolder> staging = std::move(_staging);
    _staging.reset();
    StagedCopy::Release(std::move(_copy), std::move(staging), [self = shared_from_this()] { self->OnConcluded(); });
}

void EngineDownload::OnConcluded()
{
    if (auto done = std::exchange(_done, {}))
        done(_failure);
    // Last: this may be what held the download.
    auto last = std::move(_self);
}

std::string EngineDownload::Server() const
{
    WebKitURIResponse* response = webkit_download_get_response(_download.get());
    char const* address = response ? webkit_uri_response_get_uri(response) : nullptr;
    if (!address || !*address)
        address = webkit_uri_request_get_uri(webkit_download_get_request(_download.get()));
    foundation::GUriPtr uri(address ? g_uri_parse(address, G_URI_FLAGS_PARSE_RELAXED, nullptr) : nullptr);
    if (!uri)
        return "(адрес без сервера)";
    std::string server = g_uri_get_host(uri.get()) ? g_uri_get_host(uri.get()) : g_uri_get_scheme(uri.get());
    if (int port = g_uri_get_port(uri.get()); port > 0)
        server += ":" + std::to_string(port);
    return OutsideText(server, 100);
}

EngineDownload::Failure EngineDownload::Describe(GError const* error) const
{
    WebKitURIResponse* response = webkit_download_get_response(_download.get());
    // The engine fails an error answer with the server's reason phrase.
    if (unsigned status = response ? webkit_uri_response_get_status_code(response) : 0; status >= 400) {
        std::string phrase = error && error->message ? error->message : "";
        return {message::ErrorStatus(status, phrase.empty() ? soup_status_get_phrase(status) : phrase)};
    }
    std::string reason = foundation::FailureReason(error);
    // The engine's destination is the staged file.
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_DESTINATION))
        return {message::StagingFailed(_staging ? _staging->Path() : StagingParent(), reason), true};
    if (response && webkit_uri_response_get_status_code(response) > 0)
        return {message::BrokenOff(Server(), reason)};
    return {message::ConnectionFailed(Server(), foundation::ConnectionProblemOf(error), reason)};
}

} // namespace platform::transfer::detail
