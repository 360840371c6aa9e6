#pragma once

#include <vector>

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkWidget GtkWidget;

namespace platform::ui::detail {

// The order in which the pages of a tab strip were last in front, so that a
// tab that goes while in front can hand the front back to the one that was
// there before it.
class FrontTabHistory {
public:
    explicit FrontTabHistory(GtkNotebook* notebook);
    ~FrontTabHistory();
    FrontTabHistory(FrontTabHistory const&) = delete;
    FrontTabHistory& operator=(FrontTabHistory const&) = delete;

    // Before the page leaves the notebook.
    void Forget(GtkWidget* page);
    // The page other than `page` that was in front most lately; null when
    // there is none.
    GtkWidget* Before(GtkWidget* page) const;

private:
    void OnSwitched();

    GtkNotebook* _notebook; // owns us, through its element
    unsigned long _handler = 0;
    // Pages of the notebook, the one in front most lately last.
    std::vector<GtkWidget*> _order;
};

} // namespace platform::ui::detail
