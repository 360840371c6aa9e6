#pragma once

#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/UriAttachment.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WebView.h"
#include "platform/web/DownloadOnlyTab.h"
#include "platform/web/DownloadPermission.h"
#include "platform/web/FindBar.h"
#include "platform/web/PageInputWatch.h"
#include "platform/web/PageQuestion.h"
#include "platform/web/PageUnload.h"
#include "platform/web/ScriptClose.h"
#include "platform/web/SiteAuthentication.h"
#include "platform/web/UserActivation.h"

#include <functional>
#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;
typedef struct _JSCValue JSCValue;
typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::ui {

// The element's widget is an overlay: the engine's view, and over it the
// page's find field and what its site asks the person.
struct WebViewImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "web view";
    WebViewImpl();
    // Takes a new (floating) engine view as its own.
    explicit WebViewImpl(GtkWidget* engineView);
    ~WebViewImpl() override;
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.WebView"; }
    // The engine's view: the one way to it.
    WebKitWebView* View() const { return _view.get(); }
    WebView Handle() { return WebView(shared_from_this()); }
    // The implementation behind an engine view, or null for a view that is
    // not a WebView's (the spare one).
    static WebViewImpl* Of(WebKitWebView* view);

    // What the person asks for: an address, or back.
    void Load(foundation::Uri const& uri);
    void GoBack();
    void OnLoadChanged(int event); // a WebKitLoadEvent
    void OnTitleRead(JSCValue* value);
    void ReportUnviewable(std::string const& uri, std::string const& mediaType, std::string const& suggestedName,
                          std::shared_ptr<foundation::detail::UriAttachment> claim);

    // The page asks for a window on `uri` (an http or https address): the
    // engine view to open it in, or null when nobody shows one or the
    // person's last press on the page already opened one.
    GtkWidget* OpenNewWindow(std::string const& uri);
    // Whether the page's script dialog is answered here, unseen; otherwise
    // the engine shows it.
    bool AnswerUnseen(WebKitScriptDialog* dialog);
    bool MayPrint();
    // Whether a download the page begins now may go on: at once, or once
    // the person has answered the page's question (see DownloadPermission).
    std::shared_ptr<web::DownloadPermit> PermitDownload();
    // What the page's site asks the person, over the page.
    web::PageQuestion& Question() { return *_question; }

    // What a page may do by itself, from what the person did.
    web::UserActivation activation;
    // The person sent the view somewhere (an address, back): before it goes.
    foundation::Event<> personNavigates;
    std::unique_ptr<web::PageInputWatch> inputWatch;
    // Ends the page's process while nobody looks at it.
    std::unique_ptr<web::PageUnload> unload;
    // Only in a view that a page opened: its tab closes at the page's
    // window.close(), and when its first load became a download.
    std::unique_ptr<web::ScriptClose> scriptClose;
    std::unique_ptr<web::DownloadOnlyTab> downloadOnlyTab;
    // The person asked to go elsewhere: until the next page, the page's
    // dialogs are answered unseen.
    bool leaving = false;
    // That navigation, until its load starts: a page that keeps asking for
    // dialogs meanwhile never lets it start, so the page is stopped and the
    // navigation made again.
    std::function<void()> pendingNavigation;
    unsigned stopPageSource = 0;

    // What was asked for, until a navigation completes; then where it went.
    foundation::Uri source{nullptr};
    std::string documentTitle;
    bool loadFailed = false;
    foundation::GObjectPtr<GCancellable> pendingTitle;
    foundation::Event<WebView const&, WebViewNavigationCompletedEventArgs const&> navigationCompleted;
    foundation::Event<WebView const&, WebViewUnviewableContentIdentifiedEventArgs const&> unviewableContent;
    foundation::Event<WebView const&, WebViewNewWindowRequestedEventArgs const&> newWindowRequested;
    std::unique_ptr<web::FindBar> findBar;

private:
    void NavigateForPerson(std::function<void()> go);
    void StopPageForNavigation();

    foundation::GObjectPtr<WebKitWebView> _view;
    // The question first: the others ask through it.
    std::unique_ptr<web::PageQuestion> _question;
    std::unique_ptr<web::SiteAuthentication> _authentication;
    std::unique_ptr<web::DownloadPermission> _downloads;
};

} // namespace platform::ui
