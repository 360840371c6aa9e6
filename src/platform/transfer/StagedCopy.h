#pragma once

// The copy from the engine's staged file into the file a download was made
// for. The engine writes each piece into the staged file as it arrives; the
// copy follows it on a worker thread, in steps of at least CopyStep, and
// gives each copied part of the staged file back to the file system (a
// hole punched in it), so that the staging folder never holds much more than
// one step, whatever the size of the download.

#include "platform/storage/UniqueFd.h"
#include "platform/transfer/StagingFolder.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::transfer::detail {

class StagedCopy {
public:
    // How much a copy waits for, or how long since the last one began, unless
    // the transfer has ended: each copy costs a turn of the main loop and a
    // worker thread's wake-up, and copying each piece the engine reports by
    // itself took a tenth of the download's rate. A slow transfer still
    // shows in the file as it goes.
    static constexpr std::uint64_t CopyStep = 1 << 20;
    static constexpr std::int64_t CopyInterval = 250 * 1000; // microseconds

    // Into `destination`, the file at `path`.
    StagedCopy(storage::detail::UniqueFd destination, std::string path);
    ~StagedCopy();
    StagedCopy(StagedCopy const&) = delete;
    StagedCopy& operator=(StagedCopy const&) = delete;

    std::string const& Path() const { return _path; }

    // Opens the staged file in `folder`, under whichever of the engine's
    // names it has now (it renames its file at the end, and deletes it on a
    // failure): held open, its content stays readable whatever the engine
    // does with the name. False while there is none.
    bool HoldSource(std::string const& folder);
    bool HasSource() const;

    // Whether a copy may start: none runs, the staged file is held and
    // nothing broke down.
    bool CanStart() const;
    // Whether a copy is due, with `available` bytes in the staged file: a
    // step's worth is waiting, or anything at all a while after the last.
    bool Due(std::uint64_t available) const;
    // Copies everything the staged file holds beyond what was copied, on a
    // worker thread; `done` runs from the main loop. Only when CanStart.
    void Start(std::function<void()> done);
    bool Running() const { return _running; }

    // Both only between copies.
    std::uint64_t Written() const;
    int Error() const; // an errno, 0 while all is well

    // Lets the files go on a worker thread, and then the staging folder
    // (closing a large file that was just written, and deleting the staged
    // one, can take the file system a while); then `done` runs from the
    // main loop. Not while a copy runs.
    static void Release(std::unique_ptr<StagedCopy> copy, std::optional<StagingFolder> staging,
                        std::function<void()> done);

private:
    struct Ends;
    std::shared_ptr<Ends> _ends;
    std::string _path;
    bool _running = false;
    std::int64_t _lastStart = 0; // monotonic microseconds
};

} // namespace platform::transfer::detail
