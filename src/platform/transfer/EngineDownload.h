#pragma once

// A download made by the web engine in the browsing session, so that it goes
// with the tab's cookies and is the response the tab already has.
//
// The road of one download, in order:
//  1. A response the view cannot show: the view's "decide-policy" makes it a
//     download (WebView), and the session's "download-started" hands it to
//     Track (ViewDownloads). An address the application asks for with no
//     view behind it is started by Begin instead (DownloadOperation), and
//     "download-started" leaves that one alone (IsBegunHere).
//  2. The engine asks for a destination once the response has come
//     ("decide-destination"): the address and media type are reported, once
//     and from the main loop (AddressKnown), with a claim on the download.
//     An error status fails it there and then.
//  3. The view raises UnviewableContentIdentified with a Uri that holds the
//     claim (WebView::ReportUnviewable attaches it). The claim keeps the
//     download waiting for as long as that address is held; let go with no
//     one taking it, it cancels the download.
//  4. The download run creates the file (DownloadsFolder::CreateFileAsync),
//     and BackgroundDownloader::CreateDownload takes the download from the
//     claim (TakeFrom); any other address makes a new request (Begin).
//  5. DownloadOperation::StartAsync opens the file and calls WriteInto,
//     which gives the engine its destination: a file in a staging folder of
//     its own (StagingFolder).
//  6. As the engine reports data ("received-data"), StagedCopy follows it
//     on a worker thread into the file, step by step, and gives the copied
//     part of the staged file back.
//  7. "finished" or "failed", or the end of the engine's network process:
//     what is left is copied, the body is checked against what was announced
//     (CheckComplete), the files and the staging folder are let go off the
//     main loop, and `done` runs.
//
// Why staging: the engine writes under a name of its own beside the
// destination and renames it at the end, deletes it on a failure, and will
// not write into a file that exists (allowed to, it replaces it). The file
// in Downloads is created exclusively, never replaced or followed, and
// keeps what arrived when the transfer fails: so the engine is given a
// private folder, and every byte is copied from there into that file.
//
// Only the very Uri object the view reported carries the claim (and its
// copies). A Uri parsed again from the same text finds the claim too, as
// long as the reported one is still held (TakeFrom): so re-parsing the
// address never starts a second request for a download that is waiting.
//
// When the engine's network process ends, its downloads are lost to it: the
// engine reports nothing more about them and must not be called about them
// again. Such a download fails at once, and nothing calls into it after.

#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/Uri.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/storage/UniqueFd.h"
#include "platform/transfer/StagedCopy.h"
#include "platform/transfer/StagingFolder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef struct _WebKitDownload WebKitDownload;
typedef struct _GError GError;

namespace platform::transfer::detail {

class EngineDownload : public std::enable_shared_from_this<EngineDownload> {
    // Only this class makes one (through make_shared).
    struct Key {
        explicit Key() = default;
    };

public:
    // The address to report, what the server called its content, and the
    // name the page or the server gave it (a link's download attribute, a
    // Content-Disposition name; empty when none).
    using AddressKnown =
        std::function<void(std::string const& address, std::string const& mediaType, std::string const& suggestedName,
                           std::shared_ptr<foundation::detail::UriAttachment> claim)>;
    struct Failure {
        std::string message;
        // The staging folder failed, not the file written into.
        bool inStaging = false;
    };
    // Empty when everything arrived and was written.
    using Done = std::function<void(std::optional<Failure> failure)>;

    // Takes charge of a download the engine has just begun. Nothing is
    // written until WriteInto. `addressKnown` runs once, from the main loop,
    // when the response has come (or the download failed before one came),
    // with a claim on the download: should the claim go before anyone takes
    // the download from it, the download is cancelled.
    static void Track(WebKitDownload* download, AddressKnown addressKnown);
    // Begins a download of `uri` in the browsing session.
    static std::shared_ptr<EngineDownload> Begin(std::string const& uri);
    // Whether the engine's download is one that Begin is making.
    static bool IsBegunHere(WebKitDownload* download);
    // The download waiting for `uri`, taken from its claim: the one `uri`
    // holds, else the longest waiting one reported for the same text. Null
    // when there is none.
    static std::shared_ptr<EngineDownload> TakeFrom(foundation::Uri const& uri);

    // Writes the content into `destination` (the file at `path`, named in
    // messages). `done` runs once, from the main loop. Callable once.
    void WriteInto(storage::detail::UniqueFd destination, std::string path, Done done);
    // Gives the download up before WriteInto: nothing is written.
    void Cancel();

    // Without a byte for this long, a transfer fails.
    static std::chrono::milliseconds StallLimit;

    EngineDownload(Key, foundation::GObjectPtr<WebKitDownload> download);
    ~EngineDownload();

private:
    static std::shared_ptr<EngineDownload> Make(foundation::GObjectPtr<WebKitDownload> download,
                                                AddressKnown addressKnown = {});
    void Connect();
    void OnDestinationWanted(char const* suggestedName);
    void OnCreatedDestination();
    void OnReceivedData();
    void OnFailed(GError const* error);
    void OnFinished();
    void OnStalled();
    static int OnStallTimer(void* self);
    void OnNetworkProcessEnded();
    // Whether the engine still has the download and may be called about it.
    // An end of its network process found here is handled first.
    bool EngineHasIt();
    void FindNetworkProcess();
    void SetDestination();
    // False when no copy could start (nothing to copy from yet, one runs,
    // or copying broke down).
    bool StartCopy();
    void OnCopied();
    void Conclude();
    void OnConcluded();
    void FailWith(std::string message, bool inStaging = false);
    void ReportAddress(std::string const& address);
    std::string Server() const;
    Failure Describe(GError const* error) const;
    std::optional<Failure> CheckComplete() const;
    void RestartStallTimer();

    foundation::GObjectPtr<WebKitDownload> _download;
    std::shared_ptr<EngineDownload> _self; // while the engine works on it
    AddressKnown _addressKnown;
    std::string _suggestedName; // as the engine gave it when it wanted a destination
    Done _done;
    std::unique_ptr<StagedCopy> _copy;
    std::optional<StagingFolder> _staging;
    std::optional<Failure> _failure;
    std::uint64_t _networkProcess = 0; // the one doing the transfer, once found
    bool _lost = false;                // by the engine, with its network process
    bool _destinationWanted = false;
    bool _engineFinished = false;
    bool _lastCopyStarted = false; // the one begun after the engine finished
    bool _concluded = false;
    unsigned _stallTimer = 0;
    std::int64_t _lastData = 0; // monotonic microseconds
};

} // namespace platform::transfer::detail
