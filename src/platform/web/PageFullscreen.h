#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// A page's own fullscreen (a video's button): the engine makes the window
// fullscreen, and here everything in the window but the page goes out of
// sight (the address row, the tab strip's tabs, the download panel) until
// the page leaves it, or the person does with Esc.
class PageFullscreen {
public:
    // `page` is the tab's widget: the view with what is laid over it, which stays.
    PageFullscreen(WebKitWebView* view, GtkWidget* page);
    ~PageFullscreen();
    PageFullscreen(PageFullscreen const&) = delete;
    PageFullscreen& operator=(PageFullscreen const&) = delete;

    // The engine's signals: the page went fullscreen, or left it.
    void Entered();
    void Left();
    bool Active() const { return _active; }
    // Esc, F11, or the page out of sight (another tab selected): asks the
    // page to leave fullscreen, as its own exit would.
    void Leave();

private:
    // A widget out of sight meanwhile, and whether it is to be in sight
    // afterwards: the application may show or hide it meanwhile (a download
    // panel that comes or goes), which counts for afterwards only.
    struct Kept {
        foundation::GObjectPtr<GtkWidget> widget;
        bool shownAfter;
        int ownHides; // of ours, not yet told of
    };

    void Keep(GtkWidget* widget);
    void OnVisibilityChanged(GtkWidget* widget);
    void ShowAgain();

    WebKitWebView* _view; // owns us, through its tab
    GtkWidget* _page;
    bool _active = false;
    std::vector<Kept> _kept;
    std::vector<foundation::GObjectPtr<GtkWidget>> _tabsHidden; // notebooks
};

} // namespace platform::web
