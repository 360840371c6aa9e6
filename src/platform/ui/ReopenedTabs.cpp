/*
 * Brings back closed tabs one by one, or the last session once no closed tab is left. Both ways
 * end in Bring, which offers a tab to the strip; while that offer runs, the strip calls Select,
 * which finds the place and selection in the members Bring has just set. The records answer later
 * through callbacks, and a session's remaining tabs come from an idle source, so both must cope
 * with this object being gone.
 */
#include "platform/ui/ReopenedTabs.h"

#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace platform::ui::detail {

namespace {

// How many of the last session's tabs come at one turn of the main loop.
constexpr std::size_t tabsAtATurn = 8;

} // namespace

ReopenedTabs::ReopenedTabs(GtkNotebook* notebook, std::function<bool()> keeping,
                           std::function<bool(std::shared_ptr<web::Tab> const&)> offer, std::function<void(bool)> many)
    : _notebook(notebook), _keeping(std::move(keeping)), _offer(std::move(offer)), _many(std::move(many)),
      _alive(std::make_shared<ReopenedTabs*>(this))
{
}

ReopenedTabs::~ReopenedTabs()
{
    // The idle source holds a raw pointer to this object.
    if (_bringing)
        g_source_remove(_bringing);
}

void ReopenedTabs::Closed(web::Tab const& tab, int position)
{
    if (!_keeping())
        return;
    std::optional<records::KeptTab> kept = tab.Kept();
    if (!kept)
        return;
    records::Store::Browser().KeepClosedTab({std::move(*kept), position});
    // Stops at the number the records keep, so the count does not promise tabs they have already
    // dropped.
    _closed = std::min(_closed + 1, records::closedTabsKept);
}

bool ReopenedTabs::CanReopen() const
{
    return _keeping() && (_closed > 0 || !_lastSessionAsked);
}

void ReopenedTabs::Reopen()
{
    if (!CanReopen())
        return;
    std::weak_ptr<ReopenedTabs*> alive = _alive;
    if (_closed > 0) {
        // Counted down before the answer comes, so a second press meanwhile asks for the next tab,
        // or for the session if this was the last.
        --_closed;
        records::Store::Browser().TakeClosedTab([alive](std::optional<records::ClosedTab> closed) {
            auto self = alive.lock();
            if (!self)
                return;
            if (closed)
                (*self)->Bring(closed->tab, closed->position, true);
            else
                (*self)->_closed = 0; // the history was cleared: none is kept any more
        });
        return;
    }
    // Set at the request, not at the answer: the session is asked for once, however fast the
    // presses follow.
    _lastSessionAsked = true;
    records::Store::Browser().ReadLastSession([alive](records::SessionTabs session) {
        if (auto self = alive.lock())
            (*self)->BringSession(std::move(session));
    });
}

void ReopenedTabs::BringSession(records::SessionTabs session)
{
    if (session.tabs.empty())
        return;
    // Needs at least one tab, hence the check above. With 3 tabs, a stored 9 becomes 2 and -1
    // becomes 0.
    int const selected = std::clamp(session.selected, 0, int(session.tabs.size()) - 1);
    int const first = gtk_notebook_get_n_pages(_notebook);
    _many(true);
    Bring(session.tabs[std::size_t(selected)], -1, true);
    // Those before it go in front of it, in their order; those after, at the end.
    for (int index = 0; index < int(session.tabs.size()); ++index)
        if (index != selected)
            _waiting.emplace_back(std::move(session.tabs[std::size_t(index)]), index < selected ? first + index : -1);
    if (_waiting.empty()) {
        _many(false);
        return;
    }
    _bringing = g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer self) {
            static_cast<ReopenedTabs*>(self)->BringWaiting();
            // BringWaiting sets `_bringing` to 0 after the last tab, which ends the source here
            // and keeps the destructor from removing it again.
            return static_cast<ReopenedTabs*>(self)->_bringing ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void ReopenedTabs::BringWaiting()
{
    // 20 waiting tabs take three turns: 8, 8 and 4.
    for (std::size_t brought = 0; brought < tabsAtATurn && !_waiting.empty(); ++brought) {
        auto [kept, position] = std::move(_waiting.front());
        _waiting.pop_front();
        Bring(kept, position, false);
    }
    if (_waiting.empty()) {
        _bringing = 0;
        _many(false);
    }
}

void ReopenedTabs::Bring(records::KeptTab const& kept, int position, bool selected)
{
    std::shared_ptr<web::Tab> tab = web::Tab::Reopened(kept);
    _placing = tab->Widget();
    _position = position;
    _selected = selected;
    bool taken = _offer(tab);
    // A later request to select this page is an ordinary one, not to be answered by Select.
    _placing = nullptr;
    if (taken)
        tab->ReportKeptPage();
}

bool ReopenedTabs::Select(GtkWidget* page)
{
    if (!page || !_placing || (page != _placing && !gtk_widget_is_ancestor(_placing, page)))
        return false;
    // Cleared first: moving and selecting a page emit signals, and a request made from their
    // handlers must not be placed again.
    _placing = nullptr;
    int last = gtk_notebook_get_n_pages(_notebook) - 1;
    // The page was just added at the end, so -1 or a place past the end leaves it there.
    if (_position >= 0 && _position < last)
        gtk_notebook_reorder_child(_notebook, page, _position);
    if (_selected)
        gtk_notebook_set_current_page(_notebook, gtk_notebook_page_num(_notebook, page));
    // True even when the page was not selected, so that the strip leaves the selection alone.
    return true;
}

} // namespace platform::ui::detail
