#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::foundation {

// The result codes the platform reports, by the object model's names.
namespace ErrorCode {
constexpr int32_t Fail = int32_t(0x80004005);               // E_FAIL
constexpr int32_t NotImplemented = int32_t(0x80004001);     // E_NOTIMPL
constexpr int32_t NoInterface = int32_t(0x80004002);        // E_NOINTERFACE
constexpr int32_t InvalidArgument = int32_t(0x80070057);    // E_INVALIDARG
constexpr int32_t OutOfBounds = int32_t(0x8000000B);        // E_BOUNDS
constexpr int32_t IllegalMethodCall = int32_t(0x8000000E);  // E_ILLEGAL_METHOD_CALL
constexpr int32_t IllegalStateChange = int32_t(0x80000018); // E_ILLEGAL_STATE_CHANGE
constexpr int32_t Cancelled = int32_t(0x800704C7);          // ERROR_CANCELLED as an HRESULT
constexpr int32_t FileNotFound = int32_t(0x80070002);       // ERROR_FILE_NOT_FOUND as an HRESULT
constexpr int32_t MarkupParse = int32_t(0x802B000A);        // E_XAML_PARSE_FAILED
} // namespace ErrorCode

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
    explicit InvalidCastError(std::string const& message) : PlatformError(ErrorCode::NoInterface, message) {}
};

class InvalidArgumentError : public PlatformError {
public:
    explicit InvalidArgumentError(std::string const& message) : PlatformError(ErrorCode::InvalidArgument, message) {}
};

// An index past the end of a collection of `size` items.
class OutOfRangeError : public PlatformError {
public:
    OutOfRangeError(long long index, std::size_t size)
        : PlatformError(ErrorCode::OutOfBounds, "There is no item at index " + std::to_string(index) +
                                                    ": the collection holds " + std::to_string(size) + ".")
    {
    }
};

class CancelledError : public PlatformError {
public:
    explicit CancelledError(std::string const& message = "The operation was cancelled.")
        : PlatformError(ErrorCode::Cancelled, message)
    {
    }
};

} // namespace platform::foundation
