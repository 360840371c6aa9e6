#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/ui/FindBar.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WindowShortcuts.h"

#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _JSCValue JSCValue;

namespace platform::ui {

// The element's widget is an overlay: the engine's view, and over it the
// page's find field.
struct WebViewImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "web view";
    WebViewImpl();
    ~WebViewImpl() override;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.WebView"; }
    // The engine's view: the one way to it.
    WebKitWebView* View() const { return _view.get(); }
    WebView Handle() { return WebView(shared_from_this()); }
    // The implementation behind an engine view, or null for a view that is
    // not a WebView's (the spare one).
    static WebViewImpl* Of(WebKitWebView* view);

    void Load(foundation::Uri const& uri);
    void OnLoadChanged(int event); // a WebKitLoadEvent
    void OnTitleRead(JSCValue* value);
    void ReportUnviewable(std::string const& uri, std::string const& mediaType,
                          std::shared_ptr<foundation::detail::UriAttachment> claim);

    // What was asked for, until a navigation completes; then where it went.
    foundation::Uri source{nullptr};
    std::string documentTitle;
    bool loadFailed = false;
    foundation::GObjectPtr<GCancellable> pendingTitle;
    foundation::Event<WebView const&, WebViewNavigationCompletedEventArgs const&> navigationCompleted;
    foundation::Event<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&> unviewableContent;
    std::unique_ptr<detail::FindBar> findBar;
    std::unique_ptr<detail::WindowShortcuts> keys;

private:
    foundation::GObjectPtr<WebKitWebView> _view;
};

} // namespace platform::ui
