/*
 * Keeps a command's label and handler in a UICommandImpl that the accessors reach through ImplOf.
 * The message dialog reads the label when it builds the button, and the handler when that button
 * is clicked.
 */
#include "platform/popups/UICommand.h"

#include "platform/foundation/HandleMembers.h"

namespace platform::popups {

struct UICommandImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "command";
    std::string label;
    UICommandInvokedHandler invoked;

    std::string RuntimeClassName() const override { return "Windows.UI.Popups.UICommand"; }
};

std::string IUICommand::Label() const
{
    return ImplOf(*this).label;
}

void IUICommand::Label(std::string_view label)
{
    ImplOf(*this).label = std::string(label);
}

UICommandInvokedHandler IUICommand::Invoked() const
{
    return ImplOf(*this).invoked;
}

void IUICommand::Invoked(UICommandInvokedHandler handler)
{
    ImplOf(*this).invoked = std::move(handler);
}

UICommand::UICommand(std::string_view label) : UICommand(label, nullptr) {}

// The handler may be null, as the constructor above passes it; the dialog then skips the call and
// completes with the command.
UICommand::UICommand(std::string_view label, UICommandInvokedHandler handler) : IUICommand(nullptr)
{
    auto impl = std::make_shared<UICommandImpl>();
    impl->label = std::string(label);
    impl->invoked = std::move(handler);
    _impl = std::move(impl);
}

} // namespace platform::popups

template class platform::foundation::Handle<platform::popups::UICommandImpl>;
