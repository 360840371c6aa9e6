#pragma once

#include "platform/foundation/Errors.h"

#include <cstddef>
#include <memory>
#include <string>

namespace platform::foundation {

// The implementation side of every platform object. Handles share ownership
// of one of these; two handles to the same object compare equal.
class ObjectImpl : public std::enable_shared_from_this<ObjectImpl> {
public:
    virtual ~ObjectImpl() = default;
    ObjectImpl() = default;
    ObjectImpl(ObjectImpl const&) = delete;
    ObjectImpl& operator=(ObjectImpl const&) = delete;

    // Name used in invalid-cast messages.
    virtual std::string RuntimeClassName() const { return "Object"; }

    // Called by make() once the object is owned by its first handle, for
    // base parts that must register themselves with the platform.
    virtual void OnConstructed() {}
};

// A reference-counted handle with identity. Typed handles derive from it
// through Handle (Handle.h), which supplies what `as<T>()` needs:
// `static bool IsInstance(ObjectImpl const*)` and a constructor from the
// shared implementation.
class Object {
public:
    Object() = default;
    Object(std::nullptr_t) {}
    explicit Object(std::shared_ptr<ObjectImpl> impl) : _impl(std::move(impl)) {}

    explicit operator bool() const noexcept { return _impl != nullptr; }
    friend bool operator==(Object const& a, Object const& b) noexcept { return a._impl == b._impl; }
    friend bool operator==(Object const& a, std::nullptr_t) noexcept { return a._impl == nullptr; }

    // Conversion to another handle type; a null handle converts to null.
    template <class T>
    T as() const
    {
        if (!_impl)
            return T{nullptr};
        if (!T::IsInstance(_impl.get()))
            throw InvalidCastError("Unable to cast an object of type '" + _impl->RuntimeClassName() +
                                   "' to the requested type.");
        return T{_impl};
    }

    template <class T>
    T try_as() const
    {
        if (!_impl || !T::IsInstance(_impl.get()))
            return T{nullptr};
        return T{_impl};
    }

    std::shared_ptr<ObjectImpl> const& Impl() const noexcept { return _impl; }
    static bool IsInstance(ObjectImpl const*) { return true; }

protected:
    std::shared_ptr<ObjectImpl> _impl;
};

// Holds an object without keeping it alive; get() gives null once it is gone.
template <class T>
class weak_ref {
public:
    weak_ref() = default;
    weak_ref(T const& object) : _impl(object.Impl()) {}
    T get() const
    {
        auto impl = _impl.lock();
        return impl ? T{impl} : T{nullptr};
    }

private:
    std::weak_ptr<ObjectImpl> _impl;
};

// Constructs an implementation object of the application's own (a page, the
// application) and gives a handle to it.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args)
{
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->OnConstructed();
    return object;
}

} // namespace platform::foundation
