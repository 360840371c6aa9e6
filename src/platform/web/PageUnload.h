#pragma once

#include "platform/engine/WebProcessStart.h"
#include "platform/web/PageTyping.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkWidget GtkWidget;

namespace platform::web {

// How long a tab stays out of sight before its page is unloaded (see
// PageUnload below): ten minutes, shorter in tests.
std::chrono::milliseconds IdleTabTime();
void SetIdleTabTime(std::chrono::milliseconds time);

// Gives the memory of a page nobody looks at back: once the view has been
// hidden for IdleTabTime(), its web process is ended through the engine (the
// view keeps its address, title, history and zoom), and the page is loaded
// again when the view is shown. A page is never unloaded once the person
// typed on it (PageTyping.h), nor while it plays sound or video, holds text
// entered into it, has a beforeunload handler (PageStateCheck.h), answered a
// form sent with POST, shows a script dialog, uses the camera or
// microphone, is loading, or is being left; it is asked again a while later.
//
// Views whose pages opened one another may share a web process, which
// ending one would end for all: they are unloaded together, once all of
// them may be, or not at all.
class PageUnload {
public:
    // `widget` shows the page; `typing` tells what the person did on it;
    // `mustStay` tells what else of the tab keeps
    // the page (a question asked, a navigation under way, a POST
    // answered); `expectEnd` tells the tab that the end of its process that
    // follows is the browser's own doing; `cannotStart` that an unloaded
    // page shown stays unloaded, since no web process can start now (it is
    // tried again at the next Shown).
    PageUnload(WebKitWebView* view, GtkWidget* widget, PageTyping const& typing, std::function<bool()> mustStay,
               std::function<void()> expectEnd, std::function<void(engine::WebProcessStartBlock)> cannotStart);
    ~PageUnload();
    PageUnload(PageUnload const&) = delete;
    PageUnload& operator=(PageUnload const&) = delete;

    // The page went out of sight (its tab is not the one in front), or
    // came back. A new page is out of sight until it is first shown; one
    // in no window (its tab closed) stays as it is.
    void Hidden();
    void Shown();
    void OnLoadChanged(int event); // a WebKitLoadEvent
    // This view's page was opened by `opener`'s.
    void OpenedBy(PageUnload& opener);

    // The page's web process ended by itself while the view was out of
    // sight: the page counts as unloaded, and `recover` runs in place of
    // loading it again once the view is shown. Gives false, and keeps
    // nothing, while the view is in sight or in no tab.
    bool RecoverWhenShown(std::function<void()> recover);

    // A new view given a page that is not loaded yet (a tab brought back):
    // it counts as unloaded and loads once shown, as an unloaded page does
    // (its history's current entry), or by `load` when there is one.
    void StartUnloaded(std::function<void()> load);

    bool Unloaded() const noexcept { return _unloaded; }
    // How many checks found that the page had to stay.
    int TimesKept() const noexcept { return _timesKept; }

private:
    struct Group;
    struct Check;

    void Arm(unsigned milliseconds);
    void Disarm();
    void OnIdle();
    bool MayEndNow() const;
    void Finish(Check& check);

    WebKitWebView* _view; // owns us, through its tab
    GtkWidget* _widget;
    std::function<bool()> _mustStay;
    std::function<void()> _expectEnd;
    std::function<void(engine::WebProcessStartBlock)> _cannotStart;
    std::shared_ptr<Group> _group;
    PageTyping const& _typing;
    std::optional<int64_t> _hiddenSince; // monotonic microseconds
    unsigned _timer = 0;
    bool _unloaded = false;
    std::function<void()> _recoverWhenShown;
    int _timesKept = 0;
};

} // namespace platform::web
