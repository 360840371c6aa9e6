#include "platform/transfer/StagedCopy.h"

#include "platform/storage/OffMainLoop.h"

#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform::transfer::detail {
namespace {

using storage::detail::UniqueFd;

// The engine's name for its file until the last byte is in, and its name after.
constexpr char const* stagedPartName = "download.wkdownload";
constexpr char const* stagedName = "download";

// Holes are punched in whole blocks of this size.
constexpr off_t HoleAlignment = 64 * 1024;

} // namespace

// The two ends of the copy. While a copy runs on a worker thread they are
// its alone; the main loop touches them only between copies.
struct StagedCopy::Ends {
    UniqueFd source;
    UniqueFd destination;
    off_t read = 0;
    off_t written = 0;
    off_t punched = 0;
    int error = 0;

    void Run()
    {
        while (true) {
            ssize_t copied = ::copy_file_range(source.get(), &read, destination.get(), &written, 8 << 20, 0);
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
        // Only what was not given back already: punching the whole copied
        // part again each time walks it again, under the lock the engine's
        // writes into the same file wait for.
        off_t done = read & ~(HoleAlignment - 1);
        if (done > punched &&
            ::fallocate(source.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, punched, done - punched) == 0)
            punched = done;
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

StagedCopy::StagedCopy(UniqueFd destination, std::string path) : _ends(std::make_shared<Ends>()), _path(std::move(path))
{
    _ends->destination = std::move(destination);
}

StagedCopy::~StagedCopy() = default;

bool StagedCopy::HoldSource(std::string const& folder)
{
    if (_ends->source)
        return true;
    for (char const* name : {stagedPartName, stagedName}) {
        std::string path = folder + "/" + name;
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat status = {};
        if (fd && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode)) {
            _ends->source = std::move(fd);
            return true;
        }
    }
    return false;
}

bool StagedCopy::HasSource() const
{
    return bool(_ends->source);
}

bool StagedCopy::CanStart() const
{
    return !_running && !_ends->error && _ends->source;
}

bool StagedCopy::Due(std::uint64_t available) const
{
    auto copied = std::uint64_t(_ends->read);
    if (available <= copied)
        return false;
    return available - copied >= CopyStep || g_get_monotonic_time() - _lastStart >= CopyInterval;
}

void StagedCopy::Start(std::function<void()> done)
{
    _running = true;
    _lastStart = g_get_monotonic_time();
    storage::detail::RunOffMainLoop([ends = _ends] { ends->Run(); },
                                    [this, ends = _ends, done = std::move(done)] {
                                        _running = false;
                                        done();
                                    });
}

std::uint64_t StagedCopy::Written() const
{
    return std::uint64_t(_ends->written);
}

int StagedCopy::Error() const
{
    return _ends->error;
}

void StagedCopy::Release(std::unique_ptr<StagedCopy> copy, std::optional<StagingFolder> staging,
                         std::function<void()> done)
{
    auto folder = staging ? std::make_shared<StagingFolder>(std::move(*staging)) : nullptr;
    storage::detail::RunOffMainLoop(
        [ends = copy ? std::move(copy->_ends) : nullptr, folder]() mutable {
            // The files first: the folder goes with what is in it.
            ends.reset();
            folder.reset();
        },
        std::move(done));
}

} // namespace platform::transfer::detail
