#pragma once

#include "platform/foundation/GObjectPtr.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _GtkEventController GtkEventController;

namespace platform::web {

// The address of the link under the pointer, in the display form (never a
// user name or password), at the bottom left corner of the page while the
// pointer is over the link: text to a screen reader. Passes the pointer
// through to the page.
class HoverAddress {
public:
    explicit HoverAddress(WebKitWebView* view);
    ~HoverAddress();
    HoverAddress(HoverAddress const&) = delete;
    HoverAddress& operator=(HoverAddress const&) = delete;

    // To lay over the page.
    GtkWidget* Widget() const { return _label.get(); }

    // The link under the pointer, as the engine tells (null: none).
    void PointerOver(char const* linkUri);
    // The page went, or the pointer left it.
    void Clear();

private:
    foundation::GObjectPtr<GtkWidget> _label;
    GtkEventController* _pointer; // owned by the view
};

} // namespace platform::web
