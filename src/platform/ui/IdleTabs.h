#pragma once

#include <memory>

typedef struct _GtkNotebook GtkNotebook;

namespace platform::foundation {
class ObjectImpl;
}

namespace platform::ui {

struct PivotItemImpl;

namespace detail {

// Tells the web view of each tab of a tab strip when the tab goes out of
// sight and when it comes back: only the selected tab is in sight.
class IdleTabs {
public:
    explicit IdleTabs(GtkNotebook* notebook);
    ~IdleTabs();
    IdleTabs(IdleTabs const&) = delete;
    IdleTabs& operator=(IdleTabs const&) = delete;

    // Around appending the item's page to the notebook.
    void Adding(PivotItemImpl& item);
    void Added(PivotItemImpl& item);
    // Before its page leaves the notebook.
    void Removing(PivotItemImpl& item);

private:
    void OnSwitched();

    GtkNotebook* _notebook; // owns us, through its element
    unsigned long _handler = 0;
    std::weak_ptr<foundation::ObjectImpl> _shown;
};

} // namespace detail
} // namespace platform::ui
