#pragma once

#include <unistd.h>

#include <utility>

namespace platform::storage::detail {

// Sole owner of a file descriptor; closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : _fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    UniqueFd& operator=(UniqueFd other) noexcept
    {
        std::swap(_fd, other._fd);
        return *this;
    }
    UniqueFd(UniqueFd const&) = delete;
    ~UniqueFd()
    {
        if (_fd >= 0)
            ::close(_fd);
    }

    int get() const noexcept { return _fd; }
    explicit operator bool() const noexcept { return _fd >= 0; }
    // Hands the descriptor to an owner that closes it itself.
    int release() noexcept { return std::exchange(_fd, -1); }

private:
    int _fd = -1;
};

} // namespace platform::storage::detail
