#include "platform/popups/UICommand.h"

namespace platform::popups {
namespace {

struct UICommandImpl final : foundation::ObjectImpl {
    std::string label;
    UICommandInvokedHandler invoked;

    std::string RuntimeClassName() const override { return "Windows.UI.Popups.UICommand"; }
};

UICommandImpl& ImplOf(IUICommand const& command)
{
    return foundation::ImplOfHandle<UICommandImpl>(command, "command");
}

} // namespace

bool IUICommand::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<UICommandImpl const*>(object) != nullptr;
}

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

UICommand::UICommand(std::string_view label, UICommandInvokedHandler handler) : IUICommand(nullptr)
{
    auto impl = std::make_shared<UICommandImpl>();
    impl->label = std::string(label);
    impl->invoked = std::move(handler);
    _impl = std::move(impl);
}

bool UICommand::IsInstance(foundation::ObjectImpl const* object)
{
    return IUICommand::IsInstance(object);
}

} // namespace platform::popups
