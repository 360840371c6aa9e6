#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _JSCValue JSCValue;

namespace platform::ui {

struct WebViewImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "web view";
    WebViewImpl();
    // Takes a new (floating) engine view as its own.
    explicit WebViewImpl(GtkWidget* engineView);
    ~WebViewImpl() override;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.WebView"; }
    WebKitWebView* View() const;
    WebView Handle() { return WebView(shared_from_this()); }
    // The implementation behind an engine view, or null for a view that is
    // not a WebView's (the spare one).
    static WebViewImpl* Of(WebKitWebView* view);

    void Load(foundation::Uri const& uri);
    void OnLoadChanged(int event); // a WebKitLoadEvent
    void OnTitleRead(JSCValue* value);
    void ReportUnviewable(std::string const& uri, std::string const& mediaType,
                          std::shared_ptr<foundation::detail::UriAttachment> claim);
    // The page asks for a window on `uri` (an http or https address): the
    // engine view to open it in, or null when nobody shows one.
    GtkWidget* OpenNewWindow(std::string const& uri);

    // What was asked for, until a navigation completes; then where it went.
    foundation::Uri source{nullptr};
    std::string documentTitle;
    bool loadFailed = false;
    foundation::GObjectPtr<GCancellable> pendingTitle;
    foundation::Event<WebView const&, WebViewNavigationCompletedEventArgs const&> navigationCompleted;
    foundation::Event<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&> unviewableContent;
    foundation::Event<WebView const&, WebViewNewWindowRequestedEventArgs const&> newWindowRequested;
};

} // namespace platform::ui
