/*
 * Gathers changes to a notebook's tabs and writes the whole strip to the records store after a
 * short wait. Notebook signals and each tab's keptChanged end in SaveSoon, which does nothing
 * until OnMapped has set _keeping, and then arms a single timer for Save. Save walks the pages in
 * the notebook's order and finds each one's entry, so Forget must drop an entry before its page
 * goes.
 */
#include "platform/ui/LastSession.h"

#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace platform::ui::detail {
namespace {

// A killed browser loses at most this much of its tabs' changes.
constexpr guint saveDelayMilliseconds = 1000;

} // namespace

LastSession::LastSession(GtkNotebook* notebook) : _notebook(notebook)
{
    auto changed = G_CALLBACK(+[](LastSession* self) { self->SaveSoon(); });
    _handlers[0] = g_signal_connect_swapped(notebook, "page-reordered", changed, this);
    _handlers[1] = g_signal_connect_swapped(notebook, "page-removed", changed, this);
    _handlers[2] = g_signal_connect_data(notebook, "switch-page", changed, this, nullptr,
                                         GConnectFlags(G_CONNECT_SWAPPED | G_CONNECT_AFTER));
    _handlers[3] =
        g_signal_connect_swapped(notebook, "map", G_CALLBACK(+[](LastSession* self) { self->OnMapped(); }), this);
}

LastSession::~LastSession()
{
    for (unsigned long handler : _handlers)
        g_signal_handler_disconnect(_notebook, handler);
    // The window closes with its tabs: they are the next run's last session.
    if (_pendingSave) {
        // Save runs here directly, while the entries it reads still exist; the timer must go
        // first, as it holds a pointer to this object.
        g_source_remove(std::exchange(_pendingSave, 0));
        Save();
    }
    // A tab may outlive the strip, and its callback holds pointers to this object and to the
    // entry.
    for (auto const& entry : _entries)
        if (auto tab = entry->tab.lock())
            tab->keptChanged.Remove(entry->changed);
}

void LastSession::OnMapped()
{
    // The notebook can be mapped many times, but the run begins once.
    if (_keeping || !GTK_IS_APPLICATION_WINDOW(gtk_widget_get_root(GTK_WIDGET(_notebook))) || !web::TabsAreKept())
        return;
    _keeping = true;
    records::Store::Browser().BeginSessionRun();
    // Tabs added before now had their SaveSoon ignored; their entries are still stale, so this
    // save reads them all.
    SaveSoon();
}

void LastSession::Added(GtkWidget* page, std::shared_ptr<web::Tab> const& tab)
{
    auto entry = std::make_unique<Entry>();
    entry->page = page;
    entry->tab = tab;
    // The callback keeps a bare pointer to the entry, which stays valid as _entries grows because
    // each entry has its own allocation.
    entry->changed = tab->keptChanged.Add([this, entry = entry.get()] {
        entry->stale = true;
        SaveSoon();
    });
    _entries.push_back(std::move(entry));
    SaveSoon();
}

void LastSession::Forget(GtkWidget* page)
{
    auto found =
        std::find_if(_entries.begin(), _entries.end(), [page](auto const& entry) { return entry->page == page; });
    if (found == _entries.end())
        return;
    if (auto tab = (*found)->tab.lock())
        tab->keptChanged.Remove((*found)->changed);
    _entries.erase(found);
}

LastSession::Entry* LastSession::Find(GtkWidget* page)
{
    auto found =
        std::find_if(_entries.begin(), _entries.end(), [page](auto const& entry) { return entry->page == page; });
    return found == _entries.end() ? nullptr : found->get();
}

// The first change starts the wait; those that follow within it are
// written with it.
void LastSession::SaveSoon()
{
    if (!_keeping || _pendingSave)
        return;
    _pendingSave = g_timeout_add(
        saveDelayMilliseconds,
        [](gpointer self) {
            // Cleared before Save, so that a change arriving during it can arm a new timer.
            static_cast<LastSession*>(self)->_pendingSave = 0;
            static_cast<LastSession*>(self)->Save();
            return G_SOURCE_REMOVE;
        },
        this);
}

// Only the tabs that changed are read again from their views.
void LastSession::Save()
{
    records::SessionTabs session;
    int pages = gtk_notebook_get_n_pages(_notebook);
    int current = gtk_notebook_get_current_page(_notebook);
    for (int index = 0; index < pages; ++index) {
        Entry* entry = Find(gtk_notebook_get_nth_page(_notebook, index));
        auto tab = entry ? entry->tab.lock() : nullptr;
        if (!tab)
            continue;
        // The mark is cleared before the tab is read, so a change reported during the read is kept
        // for the next save.
        if (std::exchange(entry->stale, false))
            entry->kept = tab->Kept();
        if (!entry->kept)
            continue;
        // Counts the tabs written, not the pages: if page 0 is skipped and page 2 is current,
        // selected is 1.
        if (index == current)
            session.selected = int(session.tabs.size());
        session.tabs.push_back(*entry->kept);
    }
    // A window always has a tab: a strip with none is going with its window.
    if (!session.tabs.empty())
        records::Store::Browser().WriteSessionTabs(std::move(session));
}

} // namespace platform::ui::detail
