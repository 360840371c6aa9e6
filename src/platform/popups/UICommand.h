#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Object.h"

#include <string>
#include <string_view>

namespace platform::popups {

class IUICommand;

// Runs when the user chooses the command; it is given that command.
using UICommandInvokedHandler = foundation::Delegate<IUICommand const&>;

// A command of a message dialog: one button.
class IUICommand : public foundation::Object {
public:
    IUICommand(std::nullptr_t) {}
    explicit IUICommand(std::shared_ptr<foundation::ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);

    std::string Label() const;
    void Label(std::string_view label);
    UICommandInvokedHandler Invoked() const;
    void Invoked(UICommandInvokedHandler handler);
};

class UICommand : public IUICommand {
public:
    UICommand(std::nullptr_t) : IUICommand(nullptr) {}
    explicit UICommand(std::string_view label);
    UICommand(std::string_view label, UICommandInvokedHandler handler);
    explicit UICommand(std::shared_ptr<foundation::ObjectImpl> impl) : IUICommand(std::move(impl)) {}
    static bool IsInstance(foundation::ObjectImpl const* object);
};

} // namespace platform::popups
