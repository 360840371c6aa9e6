#include "platform/ui/ReopenedTabs.h"

#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace platform::ui::detail {

ReopenedTabs::ReopenedTabs(GtkNotebook* notebook, std::function<bool()> keeping,
                           std::function<bool(std::shared_ptr<web::Tab> const&)> offer)
    : _notebook(notebook), _keeping(std::move(keeping)), _offer(std::move(offer)),
      _alive(std::make_shared<ReopenedTabs*>(this))
{
}

ReopenedTabs::~ReopenedTabs() = default;

void ReopenedTabs::Closed(web::Tab const& tab, int position)
{
    if (!_keeping())
        return;
    std::optional<records::KeptTab> kept = tab.Kept();
    if (!kept)
        return;
    records::Store::Browser().KeepClosedTab({std::move(*kept), position});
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
        --_closed;
        records::Store::Browser().TakeClosedTab([alive](std::optional<records::ClosedTab> closed) {
            if (auto self = alive.lock(); self && closed)
                (*self)->Bring(closed->tab, closed->position, true);
        });
        return;
    }
    _lastSessionAsked = true;
    records::Store::Browser().ReadLastSession([alive](records::SessionTabs session) {
        auto self = alive.lock();
        for (std::size_t index = 0; self && index < session.tabs.size(); ++index)
            (*self)->Bring(session.tabs[index], -1, int(index) == session.selected);
    });
}

void ReopenedTabs::Bring(records::KeptTab const& kept, int position, bool selected)
{
    std::shared_ptr<web::Tab> tab = web::Tab::Reopened(kept);
    _placing = tab->Widget();
    _position = position;
    _selected = selected;
    bool taken = _offer(tab);
    _placing = nullptr;
    if (taken)
        tab->ReportKeptPage();
}

bool ReopenedTabs::Select(GtkWidget* page)
{
    if (!page || !_placing || (page != _placing && !gtk_widget_is_ancestor(_placing, page)))
        return false;
    _placing = nullptr;
    int last = gtk_notebook_get_n_pages(_notebook) - 1;
    if (_position >= 0 && _position < last)
        gtk_notebook_reorder_child(_notebook, page, _position);
    if (_selected)
        gtk_notebook_set_current_page(_notebook, gtk_notebook_page_num(_notebook, page));
    return true;
}

} // namespace platform::ui::detail
