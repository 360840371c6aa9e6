#pragma once

#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WebView.h"
#include "platform/web/Tab.h"

#include <memory>
#include <string>

namespace platform::ui {

// The element over one tab's page (web::Tab): its properties and events
// are the tab's, in the object model's terms.
struct WebViewImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "web view";
    explicit WebViewImpl(std::shared_ptr<web::Tab> tab);
    ~WebViewImpl() override;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.WebView"; }

    web::Tab& Tab() const { return *_tab; }
    // The engine's view.
    WebKitWebView* View() const { return _tab->View(); }
    WebView Handle() { return WebView(shared_from_this()); }

    // Offers `tab` (one brought back) to whoever shows this view, as a window
    // its page opened: whether it was taken.
    bool OfferTab(std::shared_ptr<web::Tab> tab);

    foundation::Event<WebView const&, WebViewNavigationCompletedEventArgs const&> navigationCompleted;
    foundation::Event<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&> unviewableContent;
    foundation::Event<WebView const&, WebViewNewWindowRequestedEventArgs const&> newWindowRequested;

private:
    void OnNewWindowRequested(web::NewWindowRequest& request);

    std::shared_ptr<web::Tab> _tab;
    foundation::event_token _completed, _unviewable, _newWindow, _close;
};

} // namespace platform::ui
