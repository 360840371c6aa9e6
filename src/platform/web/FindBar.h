#pragma once

#include "platform/foundation/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFindController WebKitFindController;

namespace platform::web {

// The find field of a page, shown over it at the top right: as the user
// types, the page scrolls to the first match and selects it; Enter goes to
// the next match, Shift+Enter to the one before, and "Не найдено" says
// when there is none.
class FindBar {
public:
    explicit FindBar(WebKitWebView* view);
    ~FindBar();
    FindBar(FindBar const&) = delete;
    FindBar& operator=(FindBar const&) = delete;

    // To lay over the page.
    GtkWidget* Widget() const { return _revealer.get(); }

    // Shows the field with the keyboard in it and its text selected, to
    // type over; what it holds is looked for again.
    void Open();
    // Hides the field, takes the marks off the page and gives the keyboard
    // back to the page.
    void Close();
    bool IsOpen() const;
    bool HasFocus() const;

private:
    void Search();
    void ShowFound(bool found);

    WebKitWebView* _view; // lives as long as its element, which owns us
    WebKitFindController* _finder;
    foundation::GObjectPtr<GtkWidget> _revealer;
    GtkWidget* _entry;
    GtkWidget* _status;
    GtkWidget* _close;
    GtkEventController* _keys;
};

} // namespace platform::web
