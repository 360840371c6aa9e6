#pragma once

#include "platform/ui/AddressSuggestions.h"
#include "platform/ui/InsecurePageMark.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkNotebook GtkNotebook;

namespace platform::ui {

struct PivotItemImpl;
struct TextBoxImpl;

namespace detail {

// Keeps an address box naming the page that the selected tab of a tab strip
// shows, so that it never names another page than the one in sight: when
// another tab is selected, the box shows that tab's address, and when the
// selected tab's page starts to show (its load commits), the new page's
// address. What the person typed into the box and has not sent belongs to
// the tab it was typed in: it goes with the tab out of sight and comes back
// with it, and no page's address replaces it while the person is typing
// (the box focused and edited). Sending it (the tab asked to go somewhere)
// ends the typing; the box then keeps the text until the page reached
// replaces it. A page in sight that came over plain http is marked «Не
// защищено» (InsecurePageMark).
class TabAddressBox {
public:
    TabAddressBox(GtkNotebook* notebook, std::shared_ptr<TextBoxImpl> box);
    ~TabAddressBox();
    TabAddressBox(TabAddressBox const&) = delete;
    TabAddressBox& operator=(TabAddressBox const&) = delete;

    AddressSuggestions const& Suggestions() const { return _suggestions; }

    // After the item's page joined the notebook; before it leaves.
    void Added(PivotItemImpl& item);
    void Removing(PivotItemImpl& item);

private:
    struct Tab;

    void Forget(Tab& tab);
    Tab* Selected() const;
    void OnSwitching();
    void OnSwitched();
    void OnCommitted(Tab& tab);
    void OnSent(Tab& tab);
    bool PersonIsTyping() const;
    void Show(Tab& tab);

    GtkNotebook* _notebook; // owns us, through its element
    std::shared_ptr<TextBoxImpl> _box;
    InsecurePageMark _insecure;
    AddressSuggestions _suggestions{_box};
    std::vector<std::unique_ptr<Tab>> _tabs;
    unsigned long _switching = 0;
    unsigned long _switched = 0;
};

} // namespace detail
} // namespace platform::ui
