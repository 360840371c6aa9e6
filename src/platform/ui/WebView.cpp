#include "platform/ui/WebView.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/transfer/EngineDownload.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/WebEngine.h"
#include "platform/ui/WebProcessRecovery.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::ui {
namespace {

constexpr char const* implKey = "quorvi-web-view";

using detail::SharedNetworkSession;
using transfer::detail::EngineDownload;

} // namespace

struct WebViewImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "web view";
    WebViewImpl();
    ~WebViewImpl() override
    {
        g_cancellable_cancel(pendingTitle.get());
        g_signal_handlers_disconnect_by_data(Widget(), this);
        g_object_set_data(G_OBJECT(Widget()), implKey, nullptr);
        webkit_web_view_stop_loading(View());
    }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.WebView"; }
    WebKitWebView* View() const { return WEBKIT_WEB_VIEW(Widget()); }
    WebView Handle() { return WebView(shared_from_this()); }

    void Load(foundation::Uri const& uri)
    {
        source = uri;
        webkit_web_view_load_uri(View(), uri.RawUri().c_str());
    }

    void OnLoadChanged(WebKitLoadEvent event);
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
};

namespace {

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

bool IsAttachment(WebKitURIResponse* response)
{
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    char* disposition = nullptr;
    if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
        return false;
    foundation::GCharPtr owned(disposition);
    return g_ascii_strcasecmp(disposition, "attachment") == 0;
}

// The tab's own page, when the view cannot show it, becomes a download of
// the response in hand (see OnDownloadStarted). What a frame inside the page
// cannot show is dropped: a hidden frame must not put files in the folder.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* responseDecision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(responseDecision);
    if (webkit_response_policy_decision_is_mime_type_supported(responseDecision) && !IsAttachment(response))
        return FALSE;
    if (webkit_response_policy_decision_is_main_frame_main_resource(responseDecision))
        webkit_policy_decision_download(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Entries that open new windows have no place here: a tab is one view.
bool IsOffered(WebKitContextMenuAction action)
{
    static constexpr std::array withheld{
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,  WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT,
    };
    return std::find(withheld.begin(), withheld.end(), action) == withheld.end();
}

gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer)
{
    for (guint i = webkit_context_menu_get_n_items(menu); i-- > 0;) {
        WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
        if (!IsOffered(webkit_context_menu_item_get_stock_action(item)))
            webkit_context_menu_remove(menu, item);
    }
    return FALSE;
}

// A link that asks for a new window opens in this view instead.
GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer)
{
    if (WebKitURIRequest* request = webkit_navigation_action_get_request(action))
        if (char const* uri = webkit_uri_request_get_uri(request); uri && *uri)
            webkit_web_view_load_uri(view, uri);
    return nullptr;
}

gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    webkit_permission_request_deny(request);
    return TRUE;
}

// Every download of a view's (its own page it cannot show, a link with a
// download attribute, a blob: or data: address, "download linked file") is
// reported as unviewable content, and waits for the run that takes it over.
// One that belongs to no view goes no further.
void OnDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer)
{
    if (EngineDownload::IsBegunHere(download))
        return;
    WebKitWebView* view = webkit_download_get_web_view(download);
    auto* impl = view ? static_cast<WebViewImpl*>(g_object_get_data(G_OBJECT(view), implKey)) : nullptr;
    if (!impl) {
        webkit_download_cancel(download);
        return;
    }
    std::weak_ptr<WebViewImpl> weak = std::static_pointer_cast<WebViewImpl>(impl->shared_from_this());
    EngineDownload::Track(download, [weak](std::string const& uri, std::string const& mediaType, auto claim) {
        // A view gone by now takes the claim with it, and so the download.
        if (auto self = weak.lock())
            self->ReportUnviewable(uri, mediaType, std::move(claim));
    });
}

// A view that is never shown, whose blank page keeps a web process started
// for the next tab. That tab's view takes the process over and the spare
// goes, so every tab still has a process of its own (and its own
// web-process-terminated), and a new tab does not wait for a process to
// start. It holds one idle web process's memory while it waits.
GtkWidget*& SpareView()
{
    static GtkWidget* spare = nullptr;
    return spare;
}

void DropSpareView();

void OnSpareTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer)
{
    DropSpareView();
}

void DropSpareView()
{
    if (GtkWidget* spare = std::exchange(SpareView(), nullptr)) {
        g_signal_handlers_disconnect_by_func(spare, reinterpret_cast<gpointer>(&OnSpareTerminated), nullptr);
        g_object_unref(spare);
    }
}

// After a page has loaded, when the main loop has nothing else to do:
// starting a process blocks it for a moment.
void PrepareSpareView()
{
    static bool pending = false;
    if (SpareView() || std::exchange(pending, true))
        return;
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            pending = false;
            if (SpareView())
                return G_SOURCE_REMOVE;
            GtkWidget* view =
                GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", SharedNetworkSession(), nullptr));
            SpareView() = GTK_WIDGET(g_object_ref_sink(view));
            g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnSpareTerminated), nullptr);
            webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

GtkWidget* NewEngineView()
{
    GtkWidget* spare = SpareView();
    if (!spare) {
        WebKitNetworkSession* session = SharedNetworkSession();
        GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session", session, nullptr));
        detail::EngineViewCreated();
        return view;
    }
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", spare, nullptr));
    DropSpareView();
    return view;
}

} // namespace

WebViewImpl::WebViewImpl() : FrameworkElementImpl(NewEngineView())
{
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
    g_signal_connect(Widget(), "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(Widget(), "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(Widget(), "create", G_CALLBACK(OnCreate), this);
    g_signal_connect(Widget(), "permission-request", G_CALLBACK(OnPermissionRequest), this);
    RecoverFromWebProcessEnds(View());
}

void WebViewImpl::OnLoadChanged(WebKitLoadEvent event)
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
    PrepareSpareView();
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

namespace detail {

WebKitNetworkSession* SharedNetworkSession()
{
    static WebKitNetworkSession* session = [] {
        WebKitNetworkSession* ephemeral = webkit_network_session_new_ephemeral();
        g_signal_connect(ephemeral, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
        return ephemeral;
    }();
    return session;
}

} // namespace detail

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
