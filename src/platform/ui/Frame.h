#pragma once

#include "platform/foundation/Handle.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/Markup.h"

#include <string>
#include <string_view>

namespace platform::ui {

class NavigationFailedEventArgs {
public:
    NavigationFailedEventArgs(TypeName sourcePageType, std::string reason)
        : _sourcePageType(std::move(sourcePageType)), _reason(std::move(reason))
    {
    }
    TypeName SourcePageType() const { return _sourcePageType; }
    // Why the page could not be created.
    std::string Reason() const { return _reason; }

private:
    TypeName _sourcePageType;
    std::string _reason;
};

using NavigationFailedEventHandler = foundation::Delegate<foundation::Object const&, NavigationFailedEventArgs const&>;

struct FrameImpl;

// Shows one page. Navigate creates it through the application's markup type
// information. An error that escapes a NavigationFailed handler ends the
// process: without its page the application cannot go on.
class Frame : public foundation::Handle<FrameImpl, FrameworkElement> {
public:
    using Handle::Handle;
    Frame();

    foundation::Object Content() const;
    bool Navigate(TypeName const& sourcePageType, std::string_view parameter) const;

    foundation::event_token NavigationFailed(NavigationFailedEventHandler const& handler) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::FrameImpl, platform::ui::FrameworkElement>;
