#pragma once

// Included by the source file of each handle class, once its `Impl` is
// complete, before it instantiates its Handle.

#include "platform/foundation/Handle.h"

#include <string>

namespace platform::foundation {

template <class Impl, class Base>
bool Handle<Impl, Base>::IsInstance(ObjectImpl const* object)
{
    return dynamic_cast<Impl const*>(object) != nullptr;
}

template <class Impl, class Base>
Impl& Handle<Impl, Base>::ImplOf(Object const& handle)
{
    if (!handle.Impl())
        throw InvalidArgumentError(std::string("The ") + Impl::HandleName + " is null.");
    return static_cast<Impl&>(*handle.Impl());
}

} // namespace platform::foundation
