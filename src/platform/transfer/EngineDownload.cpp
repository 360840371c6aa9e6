#include "platform/transfer/EngineDownload.h"

#include "platform/engine/NetworkProcessWatch.h"
#include "platform/engine/NetworkSession.h"
#include "platform/foundation/Dispatcher.h"
#include "platform/foundation/FailureReasons.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/transfer/TransferMessages.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <set>

namespace platform::transfer::detail {
namespace {

using foundation::FromUserData;
using foundation::GCharPtr;
using foundation::ToUserData;

constexpr char const* begunHereKey = "quorvi-begun-here";
bool beginning = false;

// The engine's name for its file until the last byte is in, and its name after.
constexpr char const* stagedName = "download";
constexpr char const* stagedPartName = "download.wkdownload";

// Holds a download between the engine's response and the run that takes it.
struct Claim final : foundation::detail::UriAttachment {
    explicit Claim(std::shared_ptr<EngineDownload> held) : download(std::move(held)) {}
    ~Claim() override
    {
        if (download)
            download->Cancel();
    }
    std::shared_ptr<EngineDownload> download;
};

bool Contains(std::string_view text, std::string_view part)
{
    GCharPtr lower(g_ascii_strdown(text.data(), gssize(text.size())));
    return std::string_view(lower.get()).find(part) != std::string_view::npos;
}

// By the error's code where it has one of its own, else by its English text:
// the engine passes most connection failures on as its own network error.
ConnectionProblem ProblemOf(GError const* error)
{
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED))
        return ConnectionProblem::Refused;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND) || (error && error->domain == G_RESOLVER_ERROR))
        return ConnectionProblem::HostNotFound;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE))
        return ConnectionProblem::Unreachable;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
        return ConnectionProblem::TimedOut;
    if (error && error->domain == G_TLS_ERROR)
        return ConnectionProblem::Insecure;
    std::string_view reason = error && error->message ? error->message : "";
    if (Contains(reason, "refused"))
        return ConnectionProblem::Refused;
    if (Contains(reason, "resolv"))
        return ConnectionProblem::HostNotFound;
    if (Contains(reason, "unreachable"))
        return ConnectionProblem::Unreachable;
    if (Contains(reason, "timed out") || Contains(reason, "timeout"))
        return ConnectionProblem::TimedOut;
    if (Contains(reason, "tls") || Contains(reason, "certificate"))
        return ConnectionProblem::Insecure;
    return ConnectionProblem::Other;
}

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

// The two ends of the copy. While a copy runs on a worker thread it is the
// copy's alone; the main loop touches it only between copies.
struct EngineDownload::Copy {
    storage::detail::UniqueFd source;
    storage::detail::UniqueFd destination;
    std::string path;
    off_t read = 0;
    off_t written = 0;
    int error = 0;

    // Everything the engine's file holds beyond what was copied, then the
    // copied part of the engine's file given back to the file system.
    void Run()
    {
        while (true) {
            ssize_t copied = ::copy_file_range(source.get(), &read, destination.get(), &written, 1 << 20, 0);
            if (copied > 0)
                continue;
            if (copied == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                RunByHand();
                break;
            }
            error = errno;
            return;
        }
        off_t done = read & ~off_t(0xFFFF);
        if (done > 0)
            ::fallocate(source.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, done);
    }

    void RunByHand()
    {
        std::array<char, 256 * 1024> buffer;
        while (true) {
            ssize_t got = ::pread(source.get(), buffer.data(), buffer.size(), read);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                error = got < 0 ? errno : 0;
                return;
            }
            for (ssize_t put = 0; put < got;) {
                ssize_t n = ::pwrite(destination.get(), buffer.data() + put, std::size_t(got - put), written);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0) {
                    error = errno;
                    return;
                }
                put += n;
                written += n;
            }
            read += got;
        }
    }
};

EngineDownload::EngineDownload(WebKitDownload* download) : _download(download)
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
    webkit_download_get_request(_download);
    FindNetworkProcess();
}

EngineDownload::~EngineDownload()
{
    Live().erase(this);
    if (_stallTimer)
        g_source_remove(_stallTimer);
    g_signal_handlers_disconnect_by_data(_download, this);
    _staging.reset();
    // Only a reference dropped: the engine's object outlives its download.
    g_object_unref(_download);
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
    g_signal_handlers_disconnect_by_data(_download, this);
    if (!_failure)
        _failure = Failure{message::NetworkProcessEnded(Server())};
    // As if the engine had failed it: what it wrote is still copied.
    OnFinished();
}

void EngineDownload::Track(WebKitDownload* download, AddressKnown addressKnown)
{
    std::shared_ptr<EngineDownload> self(new EngineDownload(WEBKIT_DOWNLOAD(g_object_ref(download))));
    self->_self = self;
    self->_addressKnown = std::move(addressKnown);
    self->Connect();
}

std::shared_ptr<EngineDownload> EngineDownload::Begin(std::string const& uri)
{
    beginning = true;
    WebKitDownload* download = webkit_network_session_download_uri(engine::SharedNetworkSession(), uri.c_str());
    beginning = false;
    g_object_set_data(G_OBJECT(download), begunHereKey, GINT_TO_POINTER(1));
    std::shared_ptr<EngineDownload> self(new EngineDownload(download));
    self->_self = self;
    self->Connect();
    return self;
}

bool EngineDownload::IsBegunHere(WebKitDownload* download)
{
    return beginning || g_object_get_data(G_OBJECT(download), begunHereKey);
}

std::shared_ptr<EngineDownload> EngineDownload::TakeFrom(
    std::shared_ptr<foundation::detail::UriAttachment> const& attachment)
{
    auto claim = std::dynamic_pointer_cast<Claim>(attachment);
    return claim ? std::exchange(claim->download, nullptr) : nullptr;
}

void EngineDownload::Connect()
{
    g_signal_connect(_download, "decide-destination",
                     G_CALLBACK(+[](WebKitDownload*, char*, gpointer self) -> gboolean {
                         static_cast<EngineDownload*>(self)->OnDestinationWanted();
                         // The destination comes later, from WriteInto.
                         return TRUE;
                     }),
                     this);
    g_signal_connect(_download, "created-destination", G_CALLBACK(+[](WebKitDownload*, char*, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnCreatedDestination();
                     }),
                     this);
    g_signal_connect(_download, "received-data", G_CALLBACK(+[](WebKitDownload*, guint64, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnReceivedData();
                     }),
                     this);
    g_signal_connect(_download, "failed", G_CALLBACK(+[](WebKitDownload*, GError* error, gpointer self) {
                         static_cast<EngineDownload*>(self)->OnFailed(error);
                     }),
                     this);
    g_signal_connect(
        _download, "finished",
        G_CALLBACK(+[](WebKitDownload*, gpointer self) { static_cast<EngineDownload*>(self)->OnFinished(); }), this);
}

void EngineDownload::ReportAddress(std::string const& address)
{
    if (!_addressKnown)
        return;
    WebKitURIResponse* response = webkit_download_get_response(_download);
    char const* mediaType = response ? webkit_uri_response_get_mime_type(response) : nullptr;
    // From the main loop, not from inside the engine's signal.
    foundation::PostToUIThread(
        [addressKnown = std::exchange(_addressKnown, {}), address, mediaType = std::string(mediaType ? mediaType : ""),
         self = shared_from_this()] { addressKnown(address, mediaType, std::make_shared<Claim>(self)); });
}

void EngineDownload::OnDestinationWanted()
{
    auto keepAlive = shared_from_this();
    FindNetworkProcess();
    _destinationWanted = true;
    WebKitURIResponse* response = webkit_download_get_response(_download);
    char const* responseUri = response ? webkit_uri_response_get_uri(response) : nullptr;
    WebKitURIRequest* request = webkit_download_get_request(_download);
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
    _copy = std::make_unique<Copy>();
    _copy->destination = std::move(destination);
    _copy->path = std::move(path);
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
        webkit_download_cancel(_download);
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
    webkit_download_set_allow_overwrite(_download, FALSE);
    webkit_download_set_destination(_download, destination.get());
}

void EngineDownload::OnCreatedDestination()
{
    if (!_copy || _copy->source || !_staging)
        return;
    // The engine writes under its part name and renames at the end: hold
    // whichever is there now, so that a rename or a deletion later does not
    // take the content away before it is copied.
    for (char const* name : {stagedPartName, stagedName}) {
        GCharPtr path(g_build_filename(_staging->Path().c_str(), name, nullptr));
        storage::detail::UniqueFd fd(::open(path.get(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat status {};
        if (fd && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode)) {
            _copy->source = std::move(fd);
            return;
        }
    }
}

void EngineDownload::OnReceivedData()
{
    FindNetworkProcess();
    _lastData = g_get_monotonic_time();
    CopyMore();
}

bool EngineDownload::CopyMore()
{
    if (!_copy || _copy->error)
        return false;
    if (_copying) {
        _moreToCopy = true;
        return true;
    }
    if (!_copy->source)
        OnCreatedDestination();
    if (!_copy->source)
        return false;
    _copying = true;
    _moreToCopy = false;
    GTask* task = g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer data) { FromUserData<EngineDownload>(data)->OnCopied(); },
        ToUserData(shared_from_this()));
    g_task_set_task_data(task, _copy.get(), nullptr);
    g_task_run_in_thread(task, [](GTask* running, gpointer, gpointer copy, GCancellable*) {
        static_cast<Copy*>(copy)->Run();
        g_task_return_boolean(running, TRUE);
    });
    g_object_unref(task);
    return true;
}

void EngineDownload::OnCopied()
{
    _copying = false;
    if (_copy->error) {
        int error = _copy->error;
        FailWith(message::WriteFailed(_copy->path, foundation::FailureReasonOfErrno(error)));
        if (_engineFinished)
            Conclude();
        return;
    }
    if (_moreToCopy && CopyMore())
        return;
    if (_engineFinished)
        Conclude();
}

void EngineDownload::OnFailed(GError const* error)
{
    if (!_failure)
        _failure = Describe(error);
    WebKitURIRequest* request = webkit_download_get_request(_download);
    ReportAddress(webkit_uri_request_get_uri(request));
}

void EngineDownload::OnFinished()
{
    auto keepAlive = shared_from_this();
    _engineFinished = true;
    // What is left in the engine's file, after a failure too: the file keeps
    // everything that arrived.
    if (!_copying && !CopyMore())
        Conclude();
    else if (_copying)
        _moreToCopy = true;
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
        webkit_download_cancel(_download);
}

std::optional<EngineDownload::Failure> EngineDownload::CheckComplete() const
{
    guint64 received = webkit_download_get_received_data_length(_download);
    if (guint64(_copy->written) != received)
        return Failure{message::WriteFailed(_copy->path, "записано " + std::to_string(_copy->written) + " байт из " +
                                                             std::to_string(received))};
    // Only a body sent as it is can be counted against its announced length:
    // a decoded one has a length of its own.
    WebKitURIResponse* response = webkit_download_get_response(_download);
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
    g_signal_handlers_disconnect_by_data(_download, this);
    if (!_failure && _copy)
        _failure = CheckComplete();
    // Closing a large file that was just written, and deleting the staged
    // one, can take the file system a while: not on the main loop.
    struct Leftovers {
        std::unique_ptr<Copy> copy;
        std::optional<StagingFolder> staging;
    };
    auto* leftovers = new Leftovers{std::move(_copy), std::move(_staging)};
    _staging.reset();
    GTask* task = g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer data) { FromUserData<EngineDownload>(data)->OnConcluded(); },
        ToUserData(shared_from_this()));
    g_task_set_task_data(task, leftovers, [](gpointer data) { delete static_cast<Leftovers*>(data); });
    g_task_run_in_thread(task, [](GTask* running, gpointer, gpointer data, GCancellable*) {
        auto* left = static_cast<Leftovers*>(data);
        left->copy.reset();
        left->staging.reset();
        g_task_return_boolean(running, TRUE);
    });
    g_object_unref(task);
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
    WebKitURIResponse* response = webkit_download_get_response(_download);
    char const* address = response ? webkit_uri_response_get_uri(response) : nullptr;
    if (!address || !*address)
        address = webkit_uri_request_get_uri(webkit_download_get_request(_download));
    GUri* uri = address ? g_uri_parse(address, G_URI_FLAGS_PARSE_RELAXED, nullptr) : nullptr;
    if (!uri)
        return "(адрес без сервера)";
    std::string server = g_uri_get_host(uri) ? g_uri_get_host(uri) : g_uri_get_scheme(uri);
    if (int port = g_uri_get_port(uri); port > 0)
        server += ":" + std::to_string(port);
    g_uri_unref(uri);
    return OutsideText(server, 100);
}

EngineDownload::Failure EngineDownload::Describe(GError const* error) const
{
    WebKitURIResponse* response = webkit_download_get_response(_download);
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
    return {message::ConnectionFailed(Server(), ProblemOf(error), reason)};
}

} // namespace platform::transfer::detail
