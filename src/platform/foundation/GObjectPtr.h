#pragma once

#include <glib-object.h>

#include <utility>

namespace platform::foundation {

// Owns one reference to a GObject. Adopt takes over a reference the caller
// already holds; RefSink takes a floating reference (a new widget) as ours.
template <class T>
class GObjectPtr {
public:
    GObjectPtr() = default;
    static GObjectPtr Adopt(T* object) { return GObjectPtr(object); }
    static GObjectPtr RefSink(T* object)
    {
        return GObjectPtr(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
    }
    static GObjectPtr Ref(T* object) { return GObjectPtr(object ? static_cast<T*>(g_object_ref(object)) : nullptr); }

    GObjectPtr(GObjectPtr const& other)
        : _object(other._object ? static_cast<T*>(g_object_ref(other._object)) : nullptr)
    {
    }
    GObjectPtr(GObjectPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr other) noexcept
    {
        std::swap(_object, other._object);
        return *this;
    }
    ~GObjectPtr()
    {
        if (_object)
            g_object_unref(_object);
    }

    T* get() const noexcept { return _object; }
    explicit operator bool() const noexcept { return _object != nullptr; }

private:
    explicit GObjectPtr(T* object) : _object(object) {}
    T* _object = nullptr;
};

} // namespace platform::foundation
