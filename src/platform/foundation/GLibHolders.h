#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

// Owners of GLib resources besides GObjects (see foundation/GObjectPtr.h):
// an error, a string, a byte buffer or a parsed address that GLib allocated, and the owner of a
// callback's user data.
namespace platform::foundation {

// Collects a GError from an out-parameter: `Call(..., out.get())`.
class GErrorOut {
public:
    GErrorOut() = default;
    GErrorOut(GErrorOut const&) = delete;
    GErrorOut& operator=(GErrorOut const&) = delete;
    GError** get() noexcept { return &_error; }
    ~GErrorOut()
    {
        if (_error)
            g_error_free(_error);
    }
    GError const* operator->() const noexcept { return _error; }
    explicit operator bool() const noexcept { return _error != nullptr; }
    GError const* error() const noexcept { return _error; }
    std::string Message() const { return _error ? _error->message : "unknown reason"; }

private:
    GError* _error = nullptr;
};

struct GFreeDeleter {
    void operator()(void* memory) const noexcept { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GBytesUnref {
    void operator()(GBytes* bytes) const noexcept { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GUriUnref {
    void operator()(GUri* uri) const noexcept { g_uri_unref(uri); }
};
using GUriPtr = std::unique_ptr<GUri, GUriUnref>;

// Keeps `owner` alive across one asynchronous GLib call whose callback runs
// exactly once: pass ToUserData(owner) as its user data, and take it back
// with FromUserData<T>(data) first thing in the callback.
template <class T>
gpointer ToUserData(std::shared_ptr<T> owner)
{
    return new std::shared_ptr<T>(std::move(owner));
}

template <class T>
std::shared_ptr<T> FromUserData(gpointer data)
{
    std::unique_ptr<std::shared_ptr<T>> held(static_cast<std::shared_ptr<T>*>(data));
    return std::move(*held);
}

} // namespace platform::foundation
