/*
 * Shows pages by type name. Navigate has CreatePage look the name up in the application's type
 * information and activate it, then either shows the page or reports the reason to the error
 * stream and to the NavigationFailed subscribers. A failed navigation leaves the current content
 * and parameter as they were.
 */
#include "platform/ui/Frame.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/Application.h"
#include "platform/ui/FrameImpl.h"
#include "platform/ui/Page.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <iostream>

namespace platform::ui {
namespace {

// Creates the page, or gives the reason it could not be created.
foundation::Object CreatePage(TypeName const& type, std::string& reason)
{
    // Null when the application object does not implement the provider interface, which is
    // reported as a reason.
    auto* provider = dynamic_cast<IXamlMetadataProvider*>(Application::Current().Impl().get());
    if (!provider) {
        reason = "the application gives no type information";
        return nullptr;
    }
    std::shared_ptr<IXamlType> xamlType = provider->GetXamlType(type.Name);
    if (!xamlType || !xamlType->IsConstructible()) {
        reason = "the type '" + type.Name + "' is not known";
        return nullptr;
    }
    // Activation runs the page's own code, so its exception text becomes the reason.
    try {
        foundation::Object page = xamlType->ActivateInstance();
        if (page.try_as<Page>())
            return page;
        reason = "'" + type.Name + "' is not a page";
    } catch (std::exception const& e) {
        reason = e.what();
    }
    return nullptr;
}

} // namespace

Frame::Frame() : Handle(std::make_shared<FrameImpl>()) {}

foundation::Object Frame::Content() const
{
    return ImplOf(*this).content;
}

bool Frame::Navigate(TypeName const& sourcePageType, std::string_view parameter) const
{
    auto& impl = ImplOf(*this);
    std::string reason;
    foundation::Object page = CreatePage(sourcePageType, reason);
    if (page) {
        impl.parameter = std::string(parameter);
        impl.Show(page);
        return true;
    }
    std::cerr << "quorvi-browser: cannot show the page " << sourcePageType.Name << ": " << reason << std::endl;
    try {
        // An exception from a subscriber reaches the handlers below and ends the process; false is
        // returned only if the subscribers return normally.
        impl.navigationFailed.RaiseUnguarded(*this, NavigationFailedEventArgs(sourcePageType, reason));
    } catch (std::exception const& e) {
        std::cerr << e.what() << std::endl;
        // _Exit skips static destructors and exit handlers; the message is already out, as endl
        // flushed it.
        std::_Exit(EXIT_FAILURE);
    } catch (...) {
        std::_Exit(EXIT_FAILURE);
    }
    return false;
}

foundation::event_token Frame::NavigationFailed(NavigationFailedEventHandler const& handler) const
{
    return ImplOf(*this).navigationFailed.Add(handler);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::FrameImpl, platform::ui::FrameworkElement>;
