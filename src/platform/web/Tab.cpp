#include "platform/web/Tab.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/web/DocumentTitle.h"
#include "platform/web/EngineViewObject.h"
#include "platform/web/LinkTabs.h"
#include "platform/web/NotificationPermissions.h"
#include "platform/web/PagePolicy.h"
#include "platform/web/ScriptDialogAnswers.h"
#include "platform/web/SpareWebView.h"
#include "platform/web/ViewDownloads.h"
#include "platform/web/WebViewOverlay.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::web {
namespace {

constexpr char const* tabKey = "quorvi-tab";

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

std::shared_ptr<Tab> Tab::New()
{
    NewView made = NewEngineView();
    auto tab = std::shared_ptr<Tab>(new Tab(made.view, Opener::Person));
    tab->_startRefused.HasProcess(made.onSpareProcess);
    // A process may stop answering while it waits: the tab must not wait on it for good.
    if (made.onWaitingProcess)
        tab->_spareTakeover.emplace(
            tab->View(), [tab = tab.get()](std::function<void()> then) { tab->EndWebProcessThen(std::move(then)); });
    return tab;
}

Tab::Tab(GtkWidget* engineView, Opener opener)
    : _view(foundation::GObjectPtr<WebKitWebView>::Ref(WEBKIT_WEB_VIEW(engineView))),
      _widget(foundation::GObjectPtr<GtkWidget>::RefSink(NewWebViewOverlay(engineView))), _opener(opener),
      _question(View()), _findBar(View()), _authentication(View(), _question), _downloads(View(), _question),
      _input(View(),
             [this](PageInput const& input) {
                 _activation.PageInput();
                 _typing.PageInput(input);
             }),
      _failedLoads(View()), _recovery(View()),
      _leaving(View(), [this](std::function<void()> then) { EndWebProcessThen(std::move(then)); }),
      _scriptQuestions(
          View(), _question, [this] { _activation.DialogInput(); }, [this] { _leaving.Stayed(); }),
      _printing(View(), _question), _fullscreen(View(), Widget()), _hoverAddress(View()),
      _startRefused(_question, opener != Opener::Person),
      _unload(
          View(), Widget(), _typing,
          [this] {
              return _question.IsAsking() || _leaving.Leaving() || _leaving.NavigationWaits() ||
                     _recovery.AnswersPost();
          },
          [this] { _recovery.ExpectEnd(); },
          [this](engine::WebProcessStartBlock block) { _startRefused.Tell(block, [this] { _unload.Shown(); }); }),
      _permissions(View(), _question)
{
    // Under what a site asks and the find field.
    LayOverPage(Widget(), _progressLine.Widget());
    LayOverPage(Widget(), _hoverAddress.Widget());
    LayOverPage(Widget(), _findBar.Widget());
    LayOverPage(Widget(), _question.Widget());
    ReportViewDownloads();
    g_object_set_data(G_OBJECT(View()), tabKey, this);
    ServeNotificationPermissions(View());
    // Otherwise announced by the engine's class name; the document inside
    // brings its own title.
    gtk_accessible_update_property(GTK_ACCESSIBLE(View()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Веб-страница", -1);
    ConnectEngineSignals();
}

std::shared_ptr<Tab> Tab::Reopened(records::KeptTab const& kept)
{
    // A view of the session alone: none of the tabs brought back starts a
    // process before it is shown.
    auto tab = std::shared_ptr<Tab>(new Tab(NewSessionEngineView(), Opener::Person));
    tab->_source = UriOrNull(kept.address.c_str());
    tab->_documentTitle = ShortTitle(kept.title);
    std::function<void()> load;
    if (!RestoreTab(tab->View(), kept) && tab->_source)
        load = [tab = tab.get()] { tab->Load(tab->_source); };
    tab->_unload.StartUnloaded(std::move(load));
    return tab;
}

std::optional<records::KeptTab> Tab::Kept() const
{
    std::string address = ShownAddress();
    if (address.empty() && _source)
        address = _source.RawUri();
    return KeepTab(View(),
                   {address, _documentTitle, _loadFailed || _recovery.AnswersPost() || _recovery.ShowsOwnPage()});
}

void Tab::ReportKeptPage()
{
    navigationCompleted.Raise(_source, true);
}

Tab::~Tab()
{
    g_cancellable_cancel(_pendingTitle.get());
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(View()), this);
    g_signal_handlers_disconnect_by_data(View(), this);
    g_signal_handlers_disconnect_by_data(Widget(), this);
    g_object_set_data(G_OBJECT(View()), tabKey, nullptr);
    webkit_web_view_stop_loading(View());
}

Tab* Tab::Of(WebKitWebView* view)
{
    return static_cast<Tab*>(g_object_get_data(G_OBJECT(view), tabKey));
}

// Every signal of the engine's that a tab answers, each to one handler
// here, which hands it on to the components in the order written there.
void Tab::ConnectEngineSignals()
{
    struct Signal {
        char const* name;
        GCallback handler;
    };
    Signal const signals[] = {
        {"load-changed",
         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, Tab* self) { self->OnLoadChanged(event); })},
        {"load-failed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, char* uri, GError* error,
                                       Tab* self) -> gboolean { return self->OnLoadFailed(event, uri, error); })},
        {"web-process-terminated",
         G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, Tab* self) { self->OnWebProcessEnded(); })},
        {"decide-policy", G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         Tab* self) -> gboolean { return self->OnDecidePolicy(decision, type); })},
        {"create",
         G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, Tab* self) { return self->OnCreate(action); })},
        {"script-dialog", G_CALLBACK(+[](WebKitWebView*, WebKitScriptDialog* dialog, Tab* self) -> gboolean {
             return self->OnScriptDialog(dialog);
         })},
        // Handled here means not printed.
        {"print",
         G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, Tab* self) -> gboolean { return !self->OnPrint(); })},
        {"close", G_CALLBACK(+[](WebKitWebView*, Tab* self) { self->OnCloseAsked(); })},
        {"authenticate", G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, Tab* self) -> gboolean {
             return self->_authentication.OnAuthenticate(request);
         })},
        {"permission-request", G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* request, Tab* self) -> gboolean {
             self->_permissions.OnPermissionRequest(request);
             return TRUE;
         })},
        {"context-menu",
         G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult* hit, Tab* self) -> gboolean {
             KeepOfferedMenuItems(menu);
             OfferLinkInNewTab(menu, hit, [tab = self->weak_from_this()](std::string const& uri) {
                 if (auto opener = tab.lock())
                     opener->OpenLinkInNewTab(uri, false);
             });
             self->_typing.ContextMenuOpens(webkit_hit_test_result_context_is_editable(hit));
             return FALSE;
         })},
        // Not handled: the engine makes the window fullscreen itself.
        {"enter-fullscreen", G_CALLBACK(+[](WebKitWebView*, Tab* self) -> gboolean {
             self->_fullscreen.Entered();
             return FALSE;
         })},
        {"leave-fullscreen", G_CALLBACK(+[](WebKitWebView*, Tab* self) -> gboolean {
             self->_fullscreen.Left();
             return FALSE;
         })},
        {"mouse-target-changed", G_CALLBACK(+[](WebKitWebView*, WebKitHitTestResult* hit, guint, Tab* self) {
             self->_typing.PointerOver(webkit_hit_test_result_context_is_editable(hit));
             self->_hoverAddress.PointerOver(
                 webkit_hit_test_result_context_is_link(hit) ? webkit_hit_test_result_get_link_uri(hit) : nullptr);
         })},
        {"notify::is-loading", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, Tab* self) {
             self->_progressLine.Loading(webkit_web_view_is_loading(view));
         })},
        {"notify::estimated-load-progress", G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, Tab* self) {
             self->_progressLine.Progress(webkit_web_view_get_estimated_load_progress(view));
         })},
        {"notify::zoom-level", G_CALLBACK(+[](WebKitWebView*, GParamSpec*, Tab* self) { self->keptChanged.Raise(); })},
    };
    for (Signal const& signal : signals)
        g_signal_connect(View(), signal.name, signal.handler, this);

    // The history the tab is kept with (TabSessionState.h).
    g_signal_connect_swapped(webkit_web_view_get_back_forward_list(View()), "changed",
                             G_CALLBACK(+[](Tab* self) { self->keptChanged.Raise(); }), this);

    // Only the tab in front is in sight.
    g_signal_connect_swapped(Widget(), "map", G_CALLBACK(+[](Tab* self) { self->_unload.Shown(); }), this);
    g_signal_connect_swapped(Widget(), "unmap", G_CALLBACK(+[](Tab* self) {
                                 self->_unload.Hidden();
                                 self->_fullscreen.Leave();
                             }),
                             this);
}

void Tab::OnLoadChanged(int event)
{
    // The failed load's end and the start of the error page in its place
    // are no events of the tab's.
    if (!_failedLoads.PassOn(event))
        return;
    // Reported as failed before anything else hears of its commit.
    if (event == WEBKIT_LOAD_COMMITTED && _failedLoads.ShowsBlockedLoad())
        _loadFailed = true;
    if (_spareTakeover)
        _spareTakeover->OnLoadChanged(event);
    _recovery.OnLoadChanged(event);
    _typing.OnLoadChanged(event);
    _unload.OnLoadChanged(event);
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        _startRefused.LoadStarted();
        _loadFailed = false;
        _leaving.LoadStarted();
        // A new load makes the title of the one before it irrelevant.
        g_cancellable_cancel(_pendingTitle.get());
        _pendingTitle = {};
        break;
    case WEBKIT_LOAD_COMMITTED:
        // A new page: what the one before did is no longer in the way.
        _leaving.PageShown();
        _activation.PageCommitted();
        _question.PageGone();
        _hoverAddress.Clear();
        _downloads.NewPage();
        _authentication.NewPage();
        _permissions.NewPage();
        pageShown.Raise(true);
        break;
    case WEBKIT_LOAD_FINISHED:
        // Also when the load became a download, or failed: the page stays.
        _leaving.PageShown();
        pageShown.Raise(false);
        PrepareSpareView();
        ReadTitle();
        break;
    default:
        break;
    }
    // Last: a navigation that waited for this start supersedes it.
    if (event == WEBKIT_LOAD_STARTED)
        _firstLoad.Started();
}

bool Tab::OnLoadFailed(int event, char const* uri, GError const* error)
{
    _loadFailed = true;
    bool const shown = _failedLoads.ShowErrorPage(uri, error, event == WEBKIT_LOAD_COMMITTED);
    _firstLoad.Started();
    return shown;
}

void Tab::OnWebProcessEnded()
{
    _startRefused.ProcessEnded();
    _firstLoad.Started();
    // Ended by the browser itself (an idle page unloaded, a page stopped
    // for a navigation): no crash.
    if (_recovery.TakeExpectedEnd())
        return;
    // Read now: after a crash, the view forgets its address once this
    // signal is over.
    char const* uri = webkit_web_view_get_uri(View());
    std::string address = uri ? uri : "";
    // Many tabs may have shared the process: only the one in sight comes
    // back at once, the others when they are shown.
    if (_unload.RecoverWhenShown([this, address] { _recovery.Recover(address); }))
        return;
    _recovery.Recover(address);
}

void Tab::EndWebProcessThen(std::function<void()> then)
{
    _recovery.ExpectEnd(std::move(then));
    webkit_web_view_terminate_web_process(View());
}

bool Tab::OnDecidePolicy(WebKitPolicyDecision* decision, int type)
{
    if (auto link = TakeLinkClick(decision, type)) {
        OpenLinkInNewTab(link->uri, link->inFront);
        return true;
    }
    if (DecidePagePolicy(decision, type))
        return true;
    // Let through: to be made, and remembered for recovery.
    _recovery.Decided(decision, type);
    return false;
}

// A window the page opens (the engine already let the page open it) is a
// new view related to this one, in which the engine itself loads the
// address, with its own checks. Anything but an http or https address
// opens nothing.
GtkWidget* Tab::OnCreate(WebKitNavigationAction* action)
{
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (!MayOpenAtPageRequest(uri))
        return nullptr;
    // The engine lets a page open as many as it likes while the person's
    // action lasts (a loop of window.open in a click handler, say).
    if (!_activation.TakeNewWindow())
        return nullptr;
    NewWindowRequest asked;
    asked.tab = std::shared_ptr<Tab>(new Tab(NewRelatedEngineView(View()), Opener::Page));
    asked.tab->_source = UriOrNull(uri);
    // Opened in this page's process, which they may go on sharing.
    asked.tab->_unload.OpenedBy(_unload);
    asked.uri = asked.tab->_source;
    asked.opener = UriOrNull(webkit_web_view_get_uri(View()));
    newWindowRequested.Raise(asked);
    // The engine takes no reference of its own: whoever shows the view
    // keeps it, and a view nobody took goes with the request.
    return asked.handled ? GTK_WIDGET(asked.tab->View()) : nullptr;
}

// The same road as a window the page opens: a view related to this one, in
// this page's process, and only for an http or https address (the caller
// checked); the tab loads it as an address the person asked for, which
// passes the engine's checks and the tab's policy like any other.
void Tab::OpenLinkInNewTab(std::string const& uri, bool inFront)
{
    foundation::Uri address = UriOrNull(uri.c_str());
    if (!address)
        return;
    NewWindowRequest asked;
    asked.tab = std::shared_ptr<Tab>(new Tab(NewRelatedEngineView(View()), Opener::PersonFromLink));
    asked.tab->_source = address;
    asked.tab->_unload.OpenedBy(_unload);
    asked.tab->_linkPlacement = LinkTabPlacement{weak_from_this(), inFront};
    asked.uri = asked.tab->_source;
    asked.opener = UriOrNull(webkit_web_view_get_uri(View()));
    newWindowRequested.Raise(asked);
    if (asked.handled)
        asked.tab->Load(asked.uri);
}

// The page's script dialog is answered here, unseen, or asked over the page
// in Russian; the engine shows none of its own. What the person typed is
// never left unseen.
bool Tab::OnScriptDialog(WebKitScriptDialog* dialog)
{
    bool leavesTyping =
        webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && _typing.Typed();
    if (!leavesTyping && _leaving.AnswerUnseen(dialog))
        return true;
    if (!leavesTyping && !_activation.TakeScriptDialog()) {
        SetRefusedAnswer(dialog);
        return true;
    }
    _scriptQuestions.Ask(dialog);
    return true;
}

// The print dialog opens only for a page the person pressed on since it
// last opened.
bool Tab::OnPrint()
{
    return !_leaving.Leaving() && _activation.TakePrint();
}

// The engine asks only once the page may close: it was opened by a script,
// or its history holds one entry. No script closes a tab the person opened.
void Tab::OnCloseAsked()
{
    if (_opener == Opener::Page)
        closeRequested.Raise();
}

void Tab::Load(foundation::Uri const& uri)
{
    _source = uri;
    NavigateForPerson([this, address = uri.RawUri()] {
        _firstLoad.Go([view = View(), address] { webkit_web_view_load_uri(view, address.c_str()); });
    });
}

bool Tab::CanGoBack() const
{
    return webkit_web_view_can_go_back(View());
}

void Tab::GoBack()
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
void Tab::NavigateForPerson(std::function<void()> go)
{
    // A navigation may start a process: one in a new process of its own.
    if (_startRefused.Refuses([this, go] { NavigateForPerson(go); }))
        return;
    _activation.NavigationAsked();
    personNavigates.Raise();
    // What the page asked goes with it.
    _question.PageGone();
    _authentication.NewPage();
    _permissions.NewPage();
    _leaving.Leave(std::move(go));
}

bool Tab::RefusesProcessStart(std::function<void()> tryAgain)
{
    return _startRefused.Refuses(std::move(tryAgain));
}

std::string Tab::ShownAddress() const
{
    char const* uri = webkit_web_view_get_uri(View());
    return uri ? uri : "";
}

void Tab::ToggleBookmark()
{
    _bookmark.Toggle({ShownAddress(), !_loadFailed, _recovery.AnswersPost(), _recovery.ShowsOwnPage()}, _documentTitle);
}

std::shared_ptr<DownloadPermit> Tab::PermitDownload()
{
    return _downloads.Permit(_activation.TakeDownload());
}

void Tab::ReportUnviewable(std::string const& uri, std::string const& mediaType, std::string const& suggestedName,
                           std::shared_ptr<foundation::detail::UriAttachment> claim)
{
    foundation::Uri address = UriOrNull(uri.c_str());
    if (!address) {
        g_warning("A download from an address that cannot be read was dropped: %s", uri.c_str());
        return;
    }
    // The address holds the download until a run takes it, or lets it go.
    foundation::detail::Attach(address, std::move(claim));
    unviewableContent.Raise(address, mediaType, suggestedName);
    // A tab a page or a link opened whose first load became a download has
    // nothing to show once the download is handed on: a load that becomes
    // a download leaves no entry in the history.
    if (_opener != Opener::Person &&
        webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(View())) == 0)
        closeRequested.Raise();
}

// The title can arrive after load-finished; read the document's own title
// from the page itself (in a separate script world, so the page's scripts
// cannot stand in for it).
void Tab::ReadTitle()
{
    g_cancellable_cancel(_pendingTitle.get());
    _pendingTitle = foundation::GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    webkit_web_view_evaluate_javascript(
        View(), titleScript, -1, "quorvi-title", nullptr, _pendingTitle.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            foundation::GErrorOut error;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.get());
            // Cancelled: superseded by a newer load, or the tab is gone.
            bool cancelled = g_error_matches(error.error(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
            if (!cancelled)
                static_cast<Tab*>(self)->OnTitleRead(value);
            g_clear_object(&value);
        },
        this);
}

void Tab::OnTitleRead(JSCValue* value)
{
    if (value) {
        foundation::GCharPtr title(jsc_value_to_string(value));
        _documentTitle = ShortTitle(title ? title.get() : "");
    } else {
        // No script could run (an error page, a plain-text document): the
        // engine's own idea of the title is all there is.
        char const* title = webkit_web_view_get_title(View());
        _documentTitle = ShortTitle(title ? title : "");
    }
    _pendingTitle = {};
    foundation::Uri reached = UriOrNull(webkit_web_view_get_uri(View()));
    if (reached)
        _source = reached;
    _visits.Completed({ShownAddress(), !_loadFailed, _recovery.AnswersPost(), _recovery.ShowsOwnPage()},
                      _documentTitle);
    navigationCompleted.Raise(reached, !_loadFailed);
    keptChanged.Raise();
}

} // namespace platform::web
