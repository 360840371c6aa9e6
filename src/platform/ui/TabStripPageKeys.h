#pragma once

typedef struct _GtkNotebook GtkNotebook;
typedef struct _GtkEventController GtkEventController;

namespace platform::ui::detail {

// The keys of reading a page, pressed with the focus in the tab strip
// itself (as after Enter in the address box): Page Up and Down, Space and
// Shift+Space, Home, End and the vertical arrows scroll the selected tab's
// page, and the focus stays in the strip. Lives as long as the notebook's
// element.
class TabStripPageKeys {
public:
    explicit TabStripPageKeys(GtkNotebook* notebook);
    ~TabStripPageKeys();
    TabStripPageKeys(TabStripPageKeys const&) = delete;
    TabStripPageKeys& operator=(TabStripPageKeys const&) = delete;

private:
    bool OnKey(unsigned keyval, unsigned modifiers);

    GtkNotebook* _notebook;
    GtkEventController* _controller; // owned by the notebook
};

} // namespace platform::ui::detail
