#pragma once

#include "platform/popups/UICommand.h"

#include <cstdint>

namespace platform::popups {

// The commands of a message dialog, in the order of their buttons.
class UICommandVector : public foundation::Object {
public:
    UICommandVector();
    UICommandVector(std::nullptr_t) {}
    explicit UICommandVector(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    uint32_t Size() const;
    // Throws for an index past the end.
    IUICommand GetAt(uint32_t index) const;
    // Throws InvalidArgumentError for a null command.
    void Append(IUICommand const& command);
    void Clear();
};

} // namespace platform::popups
