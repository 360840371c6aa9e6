#include "platform/ui/WebView.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/ui/FailedLoads.h"
#include "platform/ui/PagePolicy.h"
#include "platform/ui/SpareWebView.h"
#include "platform/ui/ViewDownloads.h"
#include "platform/ui/WebProcessRecovery.h"
#include "platform/ui/WebViewImpl.h"
#include "platform/ui/WebViewKeys.h"
#include "platform/ui/WebViewOverlay.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::ui {
namespace {

constexpr char const* implKey = "quorvi-web-view";

foundation::Uri UriOrNull(char const* text)
{
    if (!text || !*text)
        return nullptr;
    try {
        return foundation::Uri(text);
    } catch (foundation::PlatformError const&) {
        return nullptr;
    }
}

} // namespace

WebViewImpl::WebViewImpl()
    : FrameworkElementImpl(detail::NewWebViewOverlay(detail::NewEngineView())),
      _view(foundation::GObjectPtr<WebKitWebView>::Ref(WEBKIT_WEB_VIEW(gtk_widget_get_first_child(Widget()))))
{
    findBar = std::make_unique<detail::FindBar>(View());
    detail::LayOverPage(Widget(), findBar->Widget());
    keys = detail::AddWebViewKeys(*this);
    detail::ReportViewDownloads();
    g_object_set_data(G_OBJECT(View()), implKey, this);
    // Otherwise announced by the engine's class name; the document inside
    // brings its own title.
    gtk_accessible_update_property(GTK_ACCESSIBLE(View()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Веб-страница", -1);
    detail::WatchFailedLoads(View()); // before the handlers of load-changed below: see FailedLoads.h
    g_signal_connect(View(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         static_cast<WebViewImpl*>(self)->OnLoadChanged(event);
                     }),
                     this);
    g_signal_connect(View(), "load-failed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, char* uri, GError* error,
                                    gpointer self) -> gboolean {
                         static_cast<WebViewImpl*>(self)->loadFailed = true;
                         return detail::ShowErrorPageForFailedLoad(view, uri, error, event == WEBKIT_LOAD_COMMITTED);
                     }),
                     this);
    detail::ApplyPagePolicy(View());
    RecoverFromWebProcessEnds(View());
}

WebViewImpl::~WebViewImpl()
{
    g_cancellable_cancel(pendingTitle.get());
    g_signal_handlers_disconnect_by_data(View(), this);
    g_object_set_data(G_OBJECT(View()), implKey, nullptr);
    webkit_web_view_stop_loading(View());
}

WebViewImpl* WebViewImpl::Of(WebKitWebView* view)
{
    return static_cast<WebViewImpl*>(g_object_get_data(G_OBJECT(view), implKey));
}

void WebViewImpl::Load(foundation::Uri const& uri)
{
    source = uri;
    webkit_web_view_load_uri(View(), uri.RawUri().c_str());
}

void WebViewImpl::OnLoadChanged(int event)
{
    if (event == WEBKIT_LOAD_STARTED) {
        loadFailed = false;
        // A new load makes the title of the one before it irrelevant.
        g_cancellable_cancel(pendingTitle.get());
        pendingTitle = {};
        return;
    }
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    detail::PrepareSpareView();
    // The title can arrive after load-finished; read the document's own
    // title from the page itself (in a separate script world, so the page's
    // scripts cannot stand in for it).
    g_cancellable_cancel(pendingTitle.get());
    pendingTitle = foundation::GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    webkit_web_view_evaluate_javascript(
        View(), "document.title", -1, "quorvi-title", nullptr, pendingTitle.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            foundation::GErrorOut error;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.get());
            // Cancelled: superseded by a newer load, or the view is gone.
            bool cancelled = g_error_matches(error.error(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
            if (!cancelled)
                static_cast<WebViewImpl*>(self)->OnTitleRead(value);
            g_clear_object(&value);
        },
        this);
}

void WebViewImpl::OnTitleRead(JSCValue* value)
{
    if (value) {
        foundation::GCharPtr title(jsc_value_to_string(value));
        documentTitle = title ? title.get() : "";
    } else {
        // No script could run (an error page, a plain-text document): the
        // engine's own idea of the title is all there is.
        char const* title = webkit_web_view_get_title(View());
        documentTitle = title ? title : "";
    }
    pendingTitle = {};
    WebViewNavigationCompletedEventArgs args(UriOrNull(webkit_web_view_get_uri(View())), !loadFailed);
    if (args.Uri())
        source = args.Uri();
    navigationCompleted.Raise(Handle(), args);
}

void WebViewImpl::ReportUnviewable(std::string const& uri, std::string const& mediaType,
                                   std::shared_ptr<foundation::detail::UriAttachment> claim)
{
    foundation::Uri address = UriOrNull(uri.c_str());
    if (!address) {
        g_warning("A download from an address that cannot be read was dropped: %s", uri.c_str());
        return;
    }
    // The address holds the download until a run takes it, or lets it go.
    foundation::detail::Attach(address, std::move(claim));
    unviewableContent.Raise(Handle(), WebViewUnviewableContentIdentifiedEventArgs(address, mediaType));
}

WebView::WebView() : Handle(std::make_shared<WebViewImpl>()) {}

foundation::Uri WebView::Source() const
{
    return ImplOf(*this).source;
}

void WebView::Source(foundation::Uri const& source) const
{
    ImplOf(*this).Load(source);
}

void WebView::Navigate(foundation::Uri const& source) const
{
    ImplOf(*this).Load(source);
}

bool WebView::CanGoBack() const
{
    return webkit_web_view_can_go_back(ImplOf(*this).View());
}

void WebView::GoBack() const
{
    webkit_web_view_go_back(ImplOf(*this).View());
}

std::string WebView::DocumentTitle() const
{
    return ImplOf(*this).documentTitle;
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

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::WebViewImpl, platform::ui::FrameworkElement>;
