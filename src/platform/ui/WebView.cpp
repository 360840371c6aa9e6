/*
 * Binds the public WebView handle to a web::Tab: calls on the handle go straight to the tab, and
 * the tab's events come back out as the element's own, with the handle as sender. The element
 * subscribes to its tab when it is built and unsubscribes when it goes. Windows opened by a page
 * and tabs brought back share one path, which wraps the new tab in an element of its own and
 * reports whether a handler took it.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ownpages/HistoryPages.h"
#include "platform/ui/PivotTabClosing.h"
#include "platform/ui/WebViewImpl.h"

namespace platform::ui {

WebViewImpl::WebViewImpl(std::shared_ptr<web::Tab> tab) : FrameworkElementImpl(tab->Widget()), _tab(std::move(tab))
{
    ownpages::ServeHistoryPages(_tab->View());
    // Handle() relies on shared_from_this, so this handler and those below work only once a
    // shared_ptr owns the element, which is after the constructor has returned.
    _completed = _tab->navigationCompleted.Add([this](foundation::Uri const& uri, bool success) {
        navigationCompleted.Raise(Handle(), WebViewNavigationCompletedEventArgs(uri, success));
    });
    _unviewable = _tab->unviewableContent.Add([this](foundation::Uri const& uri, std::string const& mediaType,
                                                     std::string const& suggestedName) {
        unviewableContent.Raise(Handle(), WebViewUnviewableContentIdentifiedEventArgs(uri, mediaType, suggestedName));
    });
    _newWindow =
        _tab->newWindowRequested.Add([this](web::NewWindowRequest& request) { OnNewWindowRequested(request); });
    // As a press on its close button does.
    _close = _tab->closeRequested.Add([this] { detail::CloseTabShowing(Widget()); });
}

WebViewImpl::~WebViewImpl()
{
    // The tab is shared and may outlive the element; a handler left on it would call into a
    // destroyed object.
    _tab->navigationCompleted.Remove(_completed);
    _tab->unviewableContent.Remove(_unviewable);
    _tab->newWindowRequested.Remove(_newWindow);
    _tab->closeRequested.Remove(_close);
}

void WebViewImpl::OnNewWindowRequested(web::NewWindowRequest& request)
{
    // The new element shares request.tab, and the arguments carry a handle to it. If no handler
    // keeps that handle, the element goes when this call ends.
    auto shown = std::make_shared<WebViewImpl>(request.tab);
    WebViewNewWindowRequestedEventArgs args(request.uri, request.opener, shown->Handle());
    newWindowRequested.Raise(Handle(), args);
    // Handled() starts as false, so with no handler attached the request is refused.
    request.handled = args.Handled();
}

bool WebViewImpl::OfferTab(std::shared_ptr<web::Tab> tab)
{
    // The tab is moved into the request, so its address has to be read through request.tab.
    web::NewWindowRequest request{std::move(tab)};
    request.uri = request.tab->Source();
    OnNewWindowRequested(request);
    return request.handled;
}

WebView::WebView() : Handle(std::make_shared<WebViewImpl>(web::Tab::New())) {}

foundation::Uri WebView::Source() const
{
    return ImplOf(*this).Tab().Source();
}

void WebView::Source(foundation::Uri const& source) const
{
    ImplOf(*this).Tab().Load(source);
}

void WebView::Navigate(foundation::Uri const& source) const
{
    ImplOf(*this).Tab().Load(source);
}

bool WebView::CanGoBack() const
{
    return ImplOf(*this).Tab().CanGoBack();
}

void WebView::GoBack() const
{
    ImplOf(*this).Tab().GoBack();
}

std::string WebView::DocumentTitle() const
{
    return ImplOf(*this).Tab().DocumentTitle();
}

foundation::event_token WebView::NavigationCompleted(WebViewNavigationCompletedHandler const& handler) const
{
    return ImplOf(*this).navigationCompleted.Add(handler);
}

void WebView::NavigationCompleted(foundation::event_token token) const
{
    ImplOf(*this).navigationCompleted.Remove(token);
}

foundation::event_token WebView::UnviewableContentIdentified(
    WebViewUnviewableContentIdentifiedHandler const& handler) const
{
    return ImplOf(*this).unviewableContent.Add(handler);
}

foundation::event_token WebView::NewWindowRequested(WebViewNewWindowRequestedHandler const& handler) const
{
    return ImplOf(*this).newWindowRequested.Add(handler);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::WebViewImpl, platform::ui::FrameworkElement>;
