#include "platform/ui/WebView.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/ui/WebViewImpl.h"
#include "platform/web/DocumentTitle.h"
#include "platform/web/EngineViewObject.h"
#include "platform/web/FailedLoads.h"
#include "platform/web/PagePolicy.h"
#include "platform/web/ScriptDialogAnswers.h"
#include "platform/web/SpareWebView.h"
#include "platform/web/ViewDownloads.h"
#include "platform/web/WebProcessRecovery.h"
#include "platform/web/WebViewKeys.h"
#include "platform/web/WebViewOverlay.h"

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

WebViewImpl::WebViewImpl() : WebViewImpl(web::NewEngineView()) {}

WebViewImpl::WebViewImpl(GtkWidget* engineView)
    : FrameworkElementImpl(web::NewWebViewOverlay(engineView)),
      _view(foundation::GObjectPtr<WebKitWebView>::Ref(WEBKIT_WEB_VIEW(gtk_widget_get_first_child(Widget()))))
{
    findBar = std::make_unique<web::FindBar>(View());
    web::LayOverPage(Widget(), findBar->Widget());
    _question = std::make_unique<web::PageQuestion>(View());
    web::LayOverPage(Widget(), _question->Widget());
    _authentication = std::make_unique<web::SiteAuthentication>(View(), *_question);
    _downloads = std::make_unique<web::DownloadPermission>(View(), *_question);
    keys = web::AddWebViewKeys(*this);
    web::ReportViewDownloads();
    g_object_set_data(G_OBJECT(View()), implKey, this);
    // Otherwise announced by the engine's class name; the document inside
    // brings its own title.
    gtk_accessible_update_property(GTK_ACCESSIBLE(View()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Веб-страница", -1);
    web::WatchFailedLoads(View()); // before the handlers of load-changed below: see FailedLoads.h
    g_signal_connect(View(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                         static_cast<WebViewImpl*>(self)->OnLoadChanged(event);
                     }),
                     this);
    g_signal_connect(View(), "load-failed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, char* uri, GError* error,
                                    gpointer self) -> gboolean {
                         static_cast<WebViewImpl*>(self)->loadFailed = true;
                         return web::ShowErrorPageForFailedLoad(view, uri, error, event == WEBKIT_LOAD_COMMITTED);
                     }),
                     this);
    web::ApplyPagePolicy(View());
    web::RecoverFromWebProcessEnds(View());
    inputWatch = std::make_unique<web::PageInputWatch>(
        View(), [this](web::PageInput const&) { activation.PageInput(); }, [this] { activation.DialogInput(); });
    unload = std::make_unique<web::PageUnload>(*this);
}

WebViewImpl::~WebViewImpl()
{
    unload.reset();
    scriptClose.reset();
    g_cancellable_cancel(pendingTitle.get());
    if (stopPageSource)
        g_source_remove(stopPageSource);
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
    NavigateForPerson([view = View(), address = uri.RawUri()] { webkit_web_view_load_uri(view, address.c_str()); });
}

void WebViewImpl::GoBack()
{
    // The entry itself, not "back": made again after the page was stopped,
    // it must lead to the same place.
    WebKitBackForwardListItem* item =
        webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(View()));
    if (!item)
        return;
    NavigateForPerson([view = View(), entry = foundation::GObjectPtr<WebKitBackForwardListItem>::Ref(item)] {
        webkit_web_view_go_to_back_forward_list_item(view, entry.get());
    });
}

// The page may be waiting in a dialog the engine shows, or be about to ask
// for the next one: the navigation must not wait for the person to answer.
void WebViewImpl::NavigateForPerson(std::function<void()> go)
{
    activation.NavigationAsked();
    personNavigates.Raise();
    leaving = true;
    // What the page asked goes with it.
    _question->PageGone();
    _authentication->NewPage();
    pendingNavigation = go;
    web::CloseShownDialog(View());
    go();
}

// A page in a loop of dialogs runs its script between them and never lets
// the view's process take the navigation: only a fresh process does. This
// end is no crash: the navigation is made again in place of the recovery.
void WebViewImpl::StopPageForNavigation()
{
    stopPageSource = 0;
    if (!pendingNavigation)
        return;
    web::ExpectWebProcessEnd(View(), [weak = weak_from_this()] {
        auto self = std::static_pointer_cast<WebViewImpl>(weak.lock());
        if (!self)
            return;
        if (auto go = std::exchange(self->pendingNavigation, {}))
            go();
    });
    webkit_web_view_terminate_web_process(View());
}

bool WebViewImpl::AnswerUnseen(WebKitScriptDialog* dialog)
{
    if (leaving) {
        web::SetRefusedAnswer(dialog);
        // The leave-page question belongs to the navigation itself.
        bool looping = webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM;
        if (looping && pendingNavigation && !stopPageSource)
            stopPageSource = g_idle_add(
                [](gpointer self) {
                    static_cast<WebViewImpl*>(self)->StopPageForNavigation();
                    return G_SOURCE_REMOVE;
                },
                this);
        return true;
    }
    if (activation.TakeScriptDialog())
        return false;
    web::SetRefusedAnswer(dialog);
    return true;
}

bool WebViewImpl::MayPrint()
{
    return !leaving && activation.TakePrint();
}

std::shared_ptr<web::DownloadPermit> WebViewImpl::PermitDownload()
{
    return _downloads->Permit(activation.TakeDownload());
}

GtkWidget* WebViewImpl::OpenNewWindow(std::string const& uri)
{
    // The engine lets a page open as many as it likes while the person's
    // action lasts (a loop of window.open in a click handler, say).
    if (!activation.TakeNewWindow())
        return nullptr;
    // Made now, while the engine waits for it: related to this view, it is
    // where the engine itself loads the page, with its own checks.
    auto newWindow = std::make_shared<WebViewImpl>(web::NewRelatedEngineView(View()));
    newWindow->source = UriOrNull(uri.c_str());
    // Opened in this page's process, which they may go on sharing.
    newWindow->unload->OpenedBy(*unload);
    newWindow->scriptClose = std::make_unique<web::ScriptClose>(newWindow->View());
    newWindow->downloadOnlyTab = std::make_unique<web::DownloadOnlyTab>(newWindow->View());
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
        pendingNavigation = {};
        // A new load makes the title of the one before it irrelevant.
        g_cancellable_cancel(pendingTitle.get());
        pendingTitle = {};
        return;
    }
    if (event == WEBKIT_LOAD_COMMITTED) {
        // A new page: what the one before did is no longer in the way.
        leaving = false;
        activation.PageCommitted();
        _question->PageGone();
        _downloads->NewPage();
        _authentication->NewPage();
        return;
    }
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    // Also when the load became a download, or failed: the page stays.
    leaving = false;
    web::PrepareSpareView();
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
        documentTitle = web::ShortTitle(title ? title.get() : "");
    } else {
        // No script could run (an error page, a plain-text document): the
        // engine's own idea of the title is all there is.
        char const* title = webkit_web_view_get_title(View());
        documentTitle = web::ShortTitle(title ? title : "");
    }
    pendingTitle = {};
    WebViewNavigationCompletedEventArgs args(UriOrNull(webkit_web_view_get_uri(View())), !loadFailed);
    if (args.Uri())
        source = args.Uri();
    navigationCompleted.Raise(Handle(), args);
}

void WebViewImpl::ReportUnviewable(std::string const& uri, std::string const& mediaType,
                                   std::string const& suggestedName,
                                   std::shared_ptr<foundation::detail::UriAttachment> claim)
{
    foundation::Uri address = UriOrNull(uri.c_str());
    if (!address) {
        g_warning("A download from an address that cannot be read was dropped: %s", uri.c_str());
        return;
    }
    // The address holds the download until a run takes it, or lets it go.
    foundation::detail::Attach(address, std::move(claim));
    unviewableContent.Raise(Handle(), WebViewUnviewableContentIdentifiedEventArgs(address, mediaType, suggestedName));
    if (downloadOnlyTab)
        downloadOnlyTab->DownloadHandedOn();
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
    ImplOf(*this).GoBack();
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
