#pragma once

#include "platform/foundation/Object.h"

#include <cstddef>
#include <memory>

namespace platform::foundation {

// The base of a typed handle whose object is an `Impl`, extending the handle
// type `Base`. It gives the handle its null and shared constructors (the
// latter is what `as<T>()` uses), `IsInstance`, and `ImplOf`.
//
// `Impl` may be incomplete wherever the handle is used: the two static
// members are defined in HandleMembers.h, and the class's own source file
// instantiates them, where `Impl` is complete:
//     template class platform::foundation::Handle<ButtonImpl, FrameworkElement>;
template <class Impl, class Base = Object>
class Handle : public Base {
public:
    Handle(std::nullptr_t) : Base(nullptr) {}
    explicit Handle(std::shared_ptr<ObjectImpl> impl) : Base(std::move(impl)) {}

    static bool IsInstance(ObjectImpl const* object);

    // The object behind a handle, for the platform's own code. Throws
    // InvalidArgumentError "The <Impl::HandleName> is null." for a null handle.
    static Impl& ImplOf(Object const& handle);
};

} // namespace platform::foundation
