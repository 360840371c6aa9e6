/*
 * Holds the commands in a std::vector behind a handle, in the order they were appended. The
 * accessors reach it through ImplOf, and a null command or an index past the end is refused with
 * an exception.
 */
#include "platform/popups/UICommandVector.h"

#include <vector>

namespace platform::popups {
namespace {

struct UICommandVectorImpl final : foundation::ObjectImpl {
    std::vector<IUICommand> commands;

    std::string RuntimeClassName() const override
    {
        return "Windows.Foundation.Collections.IVector`1<Windows.UI.Popups.IUICommand>";
    }
};

UICommandVectorImpl& ImplOf(UICommandVector const& vector)
{
    return foundation::ImplOfHandle<UICommandVectorImpl>(vector, "command list");
}

} // namespace

UICommandVector::UICommandVector() : Object(std::make_shared<UICommandVectorImpl>()) {}

// A null object gives false, since dynamic_cast turns null into null.
bool UICommandVector::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<UICommandVectorImpl const*>(object) != nullptr;
}

uint32_t UICommandVector::Size() const
{
    return uint32_t(ImplOf(*this).commands.size());
}

IUICommand UICommandVector::GetAt(uint32_t index) const
{
    auto const& commands = ImplOf(*this).commands;
    // On an empty list even index 0 throws, as 0 >= 0.
    if (index >= commands.size())
        throw foundation::OutOfRangeError(index, commands.size());
    return commands[index];
}

void UICommandVector::Append(IUICommand const& command)
{
    // Kept out here because the dialog reads each command's label without checking for null.
    if (!command)
        throw foundation::InvalidArgumentError("A null command cannot be added to a message dialog.");
    ImplOf(*this).commands.push_back(command);
}

void UICommandVector::Clear()
{
    ImplOf(*this).commands.clear();
}

} // namespace platform::popups
