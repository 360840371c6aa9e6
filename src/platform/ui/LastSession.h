#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/records/SessionQueries.h"

#include <memory>
#include <optional>
#include <vector>

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkWidget GtkWidget;

namespace platform::web {
class Tab;
}

namespace platform::ui::detail {

// Keeps the tabs of the application's window for the next run (the last
// session): their order, each one's address, title, history and zoom, and
// which one is selected, written to the records a second after they change
// (at most one write a second, on the store's thread) and as the strip goes
// with its window. Only a strip shown in the application's window keeps
// its tabs, and only in a session that lasts between runs; it begins a run
// of the records as it is first shown (records/SessionQueries.h).
class LastSession {
public:
    explicit LastSession(GtkNotebook* notebook);
    ~LastSession();
    LastSession(LastSession const&) = delete;
    LastSession& operator=(LastSession const&) = delete;

    // After the page joined the notebook, showing `tab`'s page; before it
    // leaves.
    void Added(GtkWidget* page, std::shared_ptr<web::Tab> const& tab);
    void Forget(GtkWidget* page);

    // Whether this strip's tabs are kept (its run has begun).
    bool Keeping() const noexcept { return _keeping; }

private:
    struct Entry {
        GtkWidget* page = nullptr;
        std::weak_ptr<web::Tab> tab;
        foundation::event_token changed{};
        std::optional<records::KeptTab> kept;
        bool stale = true;
    };

    void OnMapped();
    void SaveSoon();
    void Save();
    Entry* Find(GtkWidget* page);

    GtkNotebook* _notebook; // owns us, through its element
    std::vector<std::unique_ptr<Entry>> _entries;
    bool _keeping = false;
    unsigned _pendingSave = 0;
    unsigned long _handlers[4] = {};
};

} // namespace platform::ui::detail
