#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/Uri.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/web/DownloadPermission.h"
#include "platform/web/FailedLoads.h"
#include "platform/web/FindBar.h"
#include "platform/web/FirstLoad.h"
#include "platform/web/HoverAddress.h"
#include "platform/web/LoadProgressLine.h"
#include "platform/web/PageBookmark.h"
#include "platform/web/PageFullscreen.h"
#include "platform/web/PageInputWatch.h"
#include "platform/web/PageLeaving.h"
#include "platform/web/PagePrinting.h"
#include "platform/web/PageQuestion.h"
#include "platform/web/PageTyping.h"
#include "platform/web/PageUnload.h"
#include "platform/web/ScriptQuestions.h"
#include "platform/web/SiteAuthentication.h"
#include "platform/web/SitePermissions.h"
#include "platform/web/SpareTakeover.h"
#include "platform/web/StartRefusedNotice.h"
#include "platform/web/TabSessionState.h"
#include "platform/web/UserActivation.h"
#include "platform/web/VisitRecording.h"
#include "platform/web/WebProcessRecovery.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _JSCValue JSCValue;
typedef struct _GError GError;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::web {

class Tab;

// A page's request for a window, shown as a tab of its own: handled once
// someone shows `tab`.
struct NewWindowRequest {
    std::shared_ptr<Tab> tab;
    foundation::Uri uri{nullptr};
    foundation::Uri opener{nullptr};
    bool handled = false;
};

// Where a tab opened from a link of another tab's page goes: beside its
// opener, and in front or behind it.
struct LinkTabPlacement {
    std::weak_ptr<Tab> opener;
    bool inFront = false;
};

// One tab's page: the engine's view, the widgets laid over it (the find
// field, what the page's site asks), and each thing the browser does for
// the page beyond what the engine does, as a component with its own state.
// The tab alone hears the engine's signals, in one place (Tab.cpp), and
// hands each on to its components in a fixed order; no component reaches
// into another.
class Tab final : public std::enable_shared_from_this<Tab> {
public:
    // A tab with a view of its own, on the browser's session.
    static std::shared_ptr<Tab> New();
    ~Tab();
    Tab(Tab const&) = delete;
    Tab& operator=(Tab const&) = delete;

    // A tab brought back (a closed tab reopened, one of the last session's)
    // with the kept history and zoom: its page loads once it is shown, the
    // history's current entry, or its address when the engine refused the
    // history. Until then it names the kept address and title.
    static std::shared_ptr<Tab> Reopened(records::KeptTab const& kept);
    // The tab as it is kept (TabSessionState.h), or nothing.
    std::optional<records::KeptTab> Kept() const;
    // Tells the kept address and title of a tab brought back as a
    // navigation completed, for whoever names the tab, until its page loads.
    void ReportKeptPage();

    // The tab behind an engine view, or null for a view that is no tab's
    // (the spare one).
    static Tab* Of(WebKitWebView* view);

    // What shows the tab: the engine's view with the widgets over it.
    GtkWidget* Widget() const { return _widget.get(); }
    WebKitWebView* View() const { return _view.get(); }

    // What the person asks for: an address, or back.
    void Load(foundation::Uri const& uri);
    bool CanGoBack() const;
    void GoBack();

    // What was asked for, until a navigation completes; then where it went.
    foundation::Uri const& Source() const { return _source; }
    std::string const& DocumentTitle() const { return _documentTitle; }
    // The address of the page shown, once one has started to show.
    std::string ShownAddress() const;

    FindBar& Find() { return _findBar; }
    PageQuestion& Question() { return _question; }
    PagePrinting& Printing() { return _printing; }
    PageFullscreen& Fullscreen() { return _fullscreen; }
    // Bookmarks the page shown, or takes its bookmark away (Ctrl+D).
    void ToggleBookmark();

    // Whether a download the page begins now may go on: at once, or once
    // the person has answered the page's question (see DownloadPermission).
    std::shared_ptr<DownloadPermit> PermitDownload();
    // A download of the page's, to be saved: the address holds it until a
    // run takes it, or lets it go.
    void ReportUnviewable(std::string const& uri, std::string const& mediaType, std::string const& suggestedName,
                          std::shared_ptr<foundation::detail::UriAttachment> claim);

    // The person sent the tab somewhere (an address, back): before it goes.
    foundation::Event<> personNavigates;
    // A page started to show (true: it committed), or finished loading.
    foundation::Event<bool> pageShown;
    foundation::Event<foundation::Uri const&, bool> navigationCompleted; // where it went, and whether it loaded
    foundation::Event<foundation::Uri const&, std::string const&, std::string const&> unviewableContent;
    foundation::Event<NewWindowRequest&> newWindowRequested;
    // The page closes its own window (one a page opened), or the window it
    // opened had nothing to show but a download: its tab should go.
    foundation::Event<> closeRequested;
    // What Kept gives may have changed: a page shown, its title read, the
    // history or the zoom changed.
    foundation::Event<> keptChanged;

    // How the tab opened from a link of another's page is to be placed,
    // once: whoever shows it asks as it does.
    std::optional<LinkTabPlacement> TakeLinkPlacement() { return std::exchange(_linkPlacement, std::nullopt); }

    // How many checks found that the page had to stay, and whether its
    // process was ended while nobody looked (for tests).
    PageUnload const& Unload() const { return _unload; }

    // Whether no web process can start now (which the engine would abort
    // the browser on): then the tab says so, and `tryAgain` runs when the
    // person asks.
    bool RefusesProcessStart(std::function<void()> tryAgain);

private:
    // Who opened the tab: the person, a page's script or its link to a new
    // window, or the person from a link on a page (a middle click, say).
    enum class Opener { Person, Page, PersonFromLink };

    // Takes a new (floating) engine view as its own.
    Tab(GtkWidget* engineView, Opener opener);

    void ConnectEngineSignals();
    void OnLoadChanged(int event); // a WebKitLoadEvent
    bool OnLoadFailed(int event, char const* uri, GError const* error);
    void OnWebProcessEnded();
    bool OnDecidePolicy(WebKitPolicyDecision* decision, int type);
    GtkWidget* OnCreate(WebKitNavigationAction* action);
    // A link the person opens in a tab of its own, related to this one.
    void OpenLinkInNewTab(std::string const& uri, bool inFront);
    bool OnScriptDialog(WebKitScriptDialog* dialog);
    bool OnPrint();
    void OnCloseAsked();
    // Ends the page's process as the browser's own doing: `then` runs in
    // place of the recovery.
    void EndWebProcessThen(std::function<void()> then);

    void NavigateForPerson(std::function<void()> go);
    void NewPage();
    void ReadTitle();
    void OnTitleRead(JSCValue* value);

    foundation::GObjectPtr<WebKitWebView> _view;
    foundation::GObjectPtr<GtkWidget> _widget;
    Opener const _opener = Opener::Person;
    std::optional<LinkTabPlacement> _linkPlacement;

    // The question first: the others ask through it.
    PageQuestion _question;
    FindBar _findBar;
    SiteAuthentication _authentication;
    DownloadPermission _downloads;
    UserActivation _activation;
    PageTyping _typing;
    PageInputWatch _input;
    FailedLoads _failedLoads;
    WebProcessRecovery _recovery;
    PageLeaving _leaving;
    ScriptQuestions _scriptQuestions;
    PagePrinting _printing;
    PageFullscreen _fullscreen;
    LoadProgressLine _progressLine;
    HoverAddress _hoverAddress;
    StartRefusedNotice _startRefused;
    FirstLoad _firstLoad;
    PageUnload _unload;
    VisitRecording _visits;
    PageBookmark _bookmark{_question};
    SitePermissions _permissions;
    std::optional<SpareTakeover> _spareTakeover;

    foundation::Uri _source{nullptr};
    std::string _documentTitle;
    bool _loadFailed = false;
    foundation::GObjectPtr<GCancellable> _pendingTitle;
};

} // namespace platform::web
