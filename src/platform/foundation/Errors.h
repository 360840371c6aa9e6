#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::foundation {

// Every failure the platform reports: a readable message plus a result code
// in the style of the object model's HRESULTs.
class PlatformError : public std::runtime_error {
public:
    PlatformError(int32_t code, std::string const& message) : std::runtime_error(message), _code(code) {}
    int32_t Code() const noexcept { return _code; }

private:
    int32_t _code;
};

class InvalidCastError : public PlatformError {
public:
    explicit InvalidCastError(std::string const& message) : PlatformError(int32_t(0x80004002), message) {}
};

class InvalidArgumentError : public PlatformError {
public:
    explicit InvalidArgumentError(std::string const& message) : PlatformError(int32_t(0x80070057), message) {}
};

// An index past the end of a collection of `size` items.
class OutOfRangeError : public PlatformError {
public:
    OutOfRangeError(long long index, std::size_t size)
        : PlatformError(int32_t(0x8000000B), "There is no item at index " + std::to_string(index) +
                                                 ": the collection holds " + std::to_string(size) + ".")
    {
    }
};

class CancelledError : public PlatformError {
public:
    explicit CancelledError(std::string const& message = "The operation was cancelled.")
        : PlatformError(int32_t(0x800704C7), message)
    {
    }
};

} // namespace platform::foundation
