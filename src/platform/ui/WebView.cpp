#include "platform/ui/WebView.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/ui/DocumentTitle.h"
#include "platform/ui/PagePolicy.h"
#include "platform/ui/SpareWebView.h"
#include "platform/ui/ViewDownloads.h"
#include "platform/ui/WebProcessRecovery.h"
#include "platform/ui/WebViewImpl.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::ui {
namespace {

constexpr char const* implKey = "quorvi-web-view";

// Enough of the title for ShortTitle to cut (no character takes more than
// two of these units), however long the page made it.
constexpr char const* titleScript = "document.title.slice(0, 1024)";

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

WebViewImpl::WebViewImpl() : WebViewImpl(detail::NewEngineView()) {}

WebViewImpl::WebViewImpl(GtkWidget* engineView) : FrameworkElementImpl(engineView)
{
    detail::ReportViewDownloads();
    g_object_set_data(G_OBJECT(Widget()), implKey, this);
    // Otherwise announced by the engine's class name; the document inside
    // brings its own title.
    gtk_accessible_update_property(GTK_ACCESSIBLE(Widget()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Веб-страница", -1);
    g_signal_connect(Widget(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         static_cast<WebViewImpl*>(self)->OnLoadChanged(event);
                     }),
                     this);
    g_signal_connect(Widget(), "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, char*, GError*, gpointer self) -> gboolean {
                         static_cast<WebViewImpl*>(self)->loadFailed = true;
                         return FALSE;
                     }),
                     this);
    detail::ApplyPagePolicy(View());
    RecoverFromWebProcessEnds(View());
}

WebViewImpl::~WebViewImpl()
{
    g_cancellable_cancel(pendingTitle.get());
    g_signal_handlers_disconnect_by_data(Widget(), this);
    g_object_set_data(G_OBJECT(Widget()), implKey, nullptr);
    webkit_web_view_stop_loading(View());
}

WebKitWebView* WebViewImpl::View() const
{
    return WEBKIT_WEB_VIEW(Widget());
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

GtkWidget* WebViewImpl::OpenNewWindow(std::string const& uri)
{
    // Made now, while the engine waits for it: related to this view, it is
    // where the engine itself loads the page, with its own checks.
    auto newWindow =
        std::make_shared<WebViewImpl>(GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", View(), nullptr)));
    newWindow->source = UriOrNull(uri.c_str());
    WebViewNewWindowRequestedEventArgs args(newWindow->source, UriOrNull(webkit_web_view_get_uri(View())),
                                            newWindow->Handle());
    newWindowRequested.Raise(Handle(), args);
    // The engine takes no reference of its own: whoever shows the view
    // keeps it, and a view nobody took goes with `newWindow`.
    return args.Handled() ? GTK_WIDGET(newWindow->View()) : nullptr;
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
        View(), titleScript, -1, "quorvi-title", nullptr, pendingTitle.get(),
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
        documentTitle = detail::ShortTitle(title ? title.get() : "");
    } else {
        // No script could run (an error page, a plain-text document): the
        // engine's own idea of the title is all there is.
        char const* title = webkit_web_view_get_title(View());
        documentTitle = detail::ShortTitle(title ? title : "");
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

foundation::event_token WebView::NewWindowRequested(WebViewNewWindowRequestedHandler const& handler) const
{
    return ImplOf(*this).newWindowRequested.Add(handler);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::WebViewImpl, platform::ui::FrameworkElement>;
