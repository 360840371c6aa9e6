#pragma once

#include "platform/records/SessionQueries.h"

#include <deque>
#include <functional>
#include <memory>

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkWidget GtkWidget;

namespace platform::web {
class Tab;
}

namespace platform::ui::detail {

// Brings tabs back (Ctrl+Shift+T): the tab the person closed last, at the
// place in the strip where it stood, with its history and zoom, selected;
// pressed again, the one closed before, and so on (the records keep the
// last 25 of the run). While none closed in this run is left, the first
// press brings back every tab of the last session instead, after the tabs
// open now, in their order, the one selected then selected; only that one
// loads, the others once they are shown. The tabs closed by the browser
// itself (a page's tab closing itself, a download) are not kept.
//
// A tab brought back is offered to the strip's owner as a new window
// (`offer`, which says whether it was taken); the strip adds every page at
// its end and is then asked to select it, which is answered here (Select).
// Of the last session, the selected tab comes first, so that its page
// starts to load, and the others after it, a few at each turn of the main
// loop that has nothing more pressing, each put at its place; the strip is
// told while they come (`many`), to do once after what it does for every
// tab as one comes.
class ReopenedTabs {
public:
    // `keeping`: whether the strip's tabs are kept (LastSession.h).
    ReopenedTabs(GtkNotebook* notebook, std::function<bool()> keeping,
                 std::function<bool(std::shared_ptr<web::Tab> const&)> offer, std::function<void(bool)> many);
    ~ReopenedTabs();
    ReopenedTabs(ReopenedTabs const&) = delete;
    ReopenedTabs& operator=(ReopenedTabs const&) = delete;

    // The person closed `tab`, which stood at `position`: before its page leaves.
    void Closed(web::Tab const& tab, int position);

    bool CanReopen() const;
    void Reopen();

    // The strip is asked to select `page`: true when that was done here.
    bool Select(GtkWidget* page);

private:
    void Bring(records::KeptTab const& kept, int position, bool selected);
    void BringSession(records::SessionTabs session);
    void BringWaiting();

    GtkNotebook* _notebook; // owns us, through its element
    std::function<bool()> _keeping;
    std::function<bool(std::shared_ptr<web::Tab> const&)> _offer;
    std::function<void(bool)> _many;
    // The last session's tabs still to come, each with its place.
    std::deque<std::pair<records::KeptTab, int>> _waiting;
    unsigned _bringing = 0;
    // How many closed tabs the records keep for this run.
    int _closed = 0;
    bool _lastSessionAsked = false;
    // The page being offered, where it goes, and whether it is selected.
    GtkWidget* _placing = nullptr;
    int _position = -1;
    bool _selected = false;
    // Answers of the records that come after the strip went find it gone.
    std::shared_ptr<ReopenedTabs*> _alive;
};

} // namespace platform::ui::detail
