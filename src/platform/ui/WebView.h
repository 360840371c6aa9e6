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
    WebViewUnviewableContentIdentifiedEventArgs(foundation::Uri uri, std::string mediaType,
                                                std::string suggestedFileName = {})
        : _uri(std::move(uri)), _mediaType(std::move(mediaType)), _suggestedFileName(std::move(suggestedFileName))
    {
    }
    foundation::Uri Uri() const { return _uri; }
    std::string MediaType() const { return _mediaType; }
    // The name the page gave the content (a link's download attribute) or
    // the server's Content-Disposition name; empty when there is none.
    std::string SuggestedFileName() const { return _suggestedFileName; }

private:
    foundation::Uri _uri;
    std::string _mediaType;
    std::string _suggestedFileName;
};

class WebView;
class WebViewNewWindowRequestedEventArgs;
using WebViewNavigationCompletedHandler =
    foundation::Delegate<WebView const&, WebViewNavigationCompletedEventArgs const&>;
using WebViewUnviewableContentIdentifiedHandler =
    foundation::Delegate<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&>;
using WebViewNewWindowRequestedHandler =
    foundation::Delegate<WebView const&, WebViewNewWindowRequestedEventArgs const&>;

struct WebViewImpl;

// A web engine view. NavigationCompleted is raised once the document's own
// title is known, so DocumentTitle always belongs to the completed page
// (cut to a length a tab can show). Content the engine cannot show, or that
// the server sends as an attachment, is not loaded:
// UnviewableContentIdentified reports its address. A page that opens a
// window (a link to a new window, window.open) raises NewWindowRequested
// with a new WebView that the engine loads it in; only http and https
// addresses ever get that far, and the engine's own rules decide which
// pages and frames may open one. Shown in a tab of a Pivot, such a view
// closes its tab itself (as its close button does) when its page calls
// window.close(), or when its first load became a download. A link the
// person opens in a tab of its own (a middle or Ctrl click, the link's
// menu) raises NewWindowRequested too, with a view related to this one
// that loads the link once the request is handled; its tab also closes
// when its first load became a download, and goes beside this view's tab
// in a Pivot (see Pivot.h). A tab the person brings back (Ctrl+Shift+T: a
// closed tab, the last session's tabs) comes the same way, as a
// NewWindowRequested of a view in the Pivot with no Referrer, its new view
// holding the kept history; such a view raises NavigationCompleted once
// with its kept address and title once it is in the Pivot, before its
// page has loaded.
//
// What a page does without the person's action is limited: it may start one
// download, then one more for each key or button pressed on it (an address
// the person asks for counts too); it opens at most one window for each key
// or button pressed on it; of its script dialogs the first few in a row show
// and the rest are answered unseen, and a key or button pressed on a dialog
// (the person answering it) starts the row again; printing needs a press on
// the page. A navigation the person asks for (Source, Navigate, GoBack)
// closes a script dialog that is open and answers the page's further ones
// unseen; a page that keeps asking for them then is stopped, so that the
// navigation still goes through.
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
    foundation::event_token NewWindowRequested(WebViewNewWindowRequestedHandler const& handler) const;
};

class WebViewNewWindowRequestedEventArgs {
public:
    WebViewNewWindowRequestedEventArgs(foundation::Uri uri, foundation::Uri referrer, WebView newWindow)
        : _uri(std::move(uri)), _referrer(std::move(referrer)), _newWindow(std::move(newWindow))
    {
    }
    // The address the page asked to open.
    foundation::Uri Uri() const { return _uri; }
    // The page that asked; null when the view reports none.
    foundation::Uri Referrer() const { return _referrer; }
    // The view the engine opens the address in, once it is shown (the
    // handler puts it in place and sets Handled).
    WebView NewWindow() const { return _newWindow; }
    // Unhandled, the window is not opened: the page's window.open gets null.
    bool Handled() const noexcept { return _handled; }
    void Handled(bool handled) const noexcept { _handled = handled; }

private:
    foundation::Uri _uri;
    foundation::Uri _referrer;
    WebView _newWindow;
    mutable bool _handled = false;
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::WebViewImpl, platform::ui::FrameworkElement>;
