#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Handle.h"

#include <string>
#include <string_view>

namespace platform::popups {

class IUICommand;
struct UICommandImpl;

// Runs when the user chooses the command; it is given that command.
using UICommandInvokedHandler = foundation::Delegate<IUICommand const&>;

// A command of a message dialog: one button.
class IUICommand : public foundation::Handle<UICommandImpl> {
public:
    using Handle::Handle;

    std::string Label() const;
    void Label(std::string_view label);
    UICommandInvokedHandler Invoked() const;
    void Invoked(UICommandInvokedHandler handler);
};

class UICommand : public IUICommand {
public:
    using IUICommand::IUICommand;
    explicit UICommand(std::string_view label);
    UICommand(std::string_view label, UICommandInvokedHandler handler);
};

} // namespace platform::popups

extern template class platform::foundation::Handle<platform::popups::UICommandImpl>;
