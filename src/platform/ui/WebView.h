#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Handle.h"
#include "platform/foundation/Uri.h"
#include "platform/ui/FrameworkElement.h"

namespace platform::ui {

class WebViewNavigationCompletedEventArgs {
public:
    WebViewNavigationCompletedEventArgs(foundation::Uri uri, bool isSuccess)
        : _uri(std::move(uri)), _isSuccess(isSuccess)
    {
    }
    // The address reached; null when the view reports none.
    foundation::Uri Uri() const { return _uri; }
    bool IsSuccess() const noexcept { return _isSuccess; }

private:
    foundation::Uri _uri;
    bool _isSuccess;
};

class WebViewUnviewableContentIdentifiedEventArgs {
public:
    WebViewUnviewableContentIdentifiedEventArgs(foundation::Uri uri, std::string mediaType)
        : _uri(std::move(uri)), _mediaType(std::move(mediaType))
    {
    }
    foundation::Uri Uri() const { return _uri; }
    std::string MediaType() const { return _mediaType; }

private:
    foundation::Uri _uri;
    std::string _mediaType;
};

class WebView;
using WebViewNavigationCompletedHandler =
    foundation::Delegate<WebView const&, WebViewNavigationCompletedEventArgs const&>;
using WebViewUnviewableContentIdentifiedHandler =
    foundation::Delegate<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&>;

struct WebViewImpl;

// A web engine view. NavigationCompleted is raised once the document's own
// title is known, so DocumentTitle always belongs to the completed page
// (cut to a length a tab can show). Content the engine cannot show, or that
// the server sends as an attachment, is not loaded:
// UnviewableContentIdentified reports its address.
class WebView : public foundation::Handle<WebViewImpl, FrameworkElement> {
public:
    using Handle::Handle;
    WebView();

    foundation::Uri Source() const;
    void Source(foundation::Uri const& source) const;
    void Navigate(foundation::Uri const& source) const;
    bool CanGoBack() const;
    void GoBack() const;
    std::string DocumentTitle() const;

    foundation::event_token NavigationCompleted(WebViewNavigationCompletedHandler const& handler) const;
    void NavigationCompleted(foundation::event_token token) const;
    foundation::event_token UnviewableContentIdentified(WebViewUnviewableContentIdentifiedHandler const& handler) const;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::WebViewImpl, platform::ui::FrameworkElement>;
