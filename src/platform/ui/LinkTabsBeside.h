#pragma once

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkWidget GtkWidget;

namespace platform::ui::detail {

// Puts a tab opened from a link of another tab's page beside that tab,
// and keeps the selection where it was unless the link opens in front.
// The strip adds every page at its end and is then asked to select it: for
// the page just added from a link, that request is answered here instead.
// Links opened one after another behind the same tab line up after it in
// the order they were opened, until another tab is selected.
class LinkTabsBeside {
public:
    explicit LinkTabsBeside(GtkNotebook* notebook);
    ~LinkTabsBeside();
    LinkTabsBeside(LinkTabsBeside const&) = delete;
    LinkTabsBeside& operator=(LinkTabsBeside const&) = delete;

    // After `page` joined the end of the notebook, opened from a link on
    // the page of `opener` (a page of the notebook).
    void Added(GtkWidget* page, GtkWidget* opener, bool inFront);
    // Before the page leaves the notebook.
    void Forget(GtkWidget* page);
    // The strip is asked to select `page`: true when that was done here.
    bool Select(GtkWidget* page);

private:
    void OnSwitched();

    GtkNotebook* _notebook; // owns us, through its element
    unsigned long _handler = 0;
    // The page just added from a link, not yet placed.
    GtkWidget* _added = nullptr;
    GtkWidget* _addedOpener = nullptr;
    bool _addedInFront = false;
    // The tab the latest links were opened behind, and the last of them.
    GtkWidget* _rowOpener = nullptr;
    GtkWidget* _rowLast = nullptr;
};

} // namespace platform::ui::detail
