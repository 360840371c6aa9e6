#pragma once

// A download made by the web engine in the browsing session, so that it goes
// with the tab's cookies and is the response the tab already has.

#include "platform/foundation/UriAttachment.h"
#include "platform/storage/UniqueFd.h"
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

// The engine writes into a staging folder of its own, renames its file at
// the end and deletes it on failure; so it is given a private folder, and
// each piece it writes is copied from there into the file the download was
// made for. That file is the one written, under its own name, and keeps
// what arrived when the transfer fails.
//
// When the engine's network process ends, its downloads are lost to it: the
// engine reports nothing more about them and must not be called about them
// again. Such a download fails at once, and nothing calls into it after.
class EngineDownload : public std::enable_shared_from_this<EngineDownload> {
public:
    // The address to report and what the server called its content.
    using AddressKnown = std::function<void(std::string const& address, std::string const& mediaType,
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
    // The download a claim holds, taken from it; null for anything else.
    static std::shared_ptr<EngineDownload> TakeFrom(std::shared_ptr<foundation::detail::UriAttachment> const& claim);

    // Writes the content into `destination` (the file at `path`, named in
    // messages). `done` runs once, from the main loop. Callable once.
    void WriteInto(storage::detail::UniqueFd destination, std::string path, Done done);
    // Gives the download up before WriteInto: nothing is written.
    void Cancel();

    // Without a byte for this long, a transfer fails.
    static std::chrono::milliseconds StallLimit;

    ~EngineDownload();

private:
    struct Copy;
    explicit EngineDownload(WebKitDownload* download);
    void Connect();
    void OnDestinationWanted();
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
    // False when there is nothing to copy from, or copying broke down.
    bool CopyMore();
    void OnCopied();
    void Conclude();
    void OnConcluded();
    void FailWith(std::string message, bool inStaging = false);
    void ReportAddress(std::string const& address);
    std::string Server() const;
    Failure Describe(GError const* error) const;
    std::optional<Failure> CheckComplete() const;
    void RestartStallTimer();

    WebKitDownload* _download;
    std::shared_ptr<EngineDownload> _self; // while the engine works on it
    AddressKnown _addressKnown;
    Done _done;
    std::unique_ptr<Copy> _copy;
    std::optional<StagingFolder> _staging;
    std::optional<Failure> _failure;
    std::uint64_t _networkProcess = 0; // the one doing the transfer, once found
    bool _lost = false;                // by the engine, with its network process
    bool _destinationWanted = false;
    bool _engineFinished = false;
    bool _copying = false;
    bool _moreToCopy = false;
    bool _concluded = false;
    unsigned _stallTimer = 0;
    std::int64_t _lastData = 0; // monotonic microseconds
};

} // namespace platform::transfer::detail
