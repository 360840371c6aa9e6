#include "platform/ui/TabAddressBox.h"

#include "platform/foundation/UriDisplayForm.h"
#include "platform/ui/PivotItemImpl.h"
#include "platform/ui/TextBoxImpl.h"
#include "platform/ui/WebViewImpl.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

namespace platform::ui::detail {

struct TabAddressBox::Tab {
    TabAddressBox* owner = nullptr;
    PivotItemImpl* item = nullptr; // between Added and Removing
    std::weak_ptr<web::Tab> page;
    foundation::event_token shownToken{};
    foundation::event_token sent{};
    // The address of the page the view shows, once one has started to show.
    std::string shown;
    // What the person typed into the box for this tab and has not sent,
    // while another tab is selected.
    std::optional<std::string> typed;

    // What the box names for the tab: the page it shows, or, before any
    // has shown, the address it was sent to.
    std::string Address() const
    {
        if (!shown.empty())
            return foundation::UriDisplayForm(shown).value_or(shown);
        auto alive = page.lock();
        foundation::Uri source = alive ? alive->Source() : nullptr;
        return source ? source.ToString() : "";
    }
};

TabAddressBox::TabAddressBox(GtkNotebook* notebook, std::shared_ptr<TextBoxImpl> box)
    : _notebook(notebook), _box(std::move(box)), _insecure(GTK_ENTRY(_box->Widget()))
{
    // Before the switch, the tab being left is still the notebook's current
    // one; after it, the new one is.
    _switching = g_signal_connect_swapped(notebook, "switch-page",
                                          G_CALLBACK(+[](TabAddressBox* self) { self->OnSwitching(); }), this);
    _switched =
        g_signal_connect_data(notebook, "switch-page", G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint, gpointer self) {
                                  static_cast<TabAddressBox*>(self)->OnSwitched();
                              }),
                              this, nullptr, G_CONNECT_AFTER);
}

TabAddressBox::~TabAddressBox()
{
    g_signal_handler_disconnect(_notebook, _switching);
    g_signal_handler_disconnect(_notebook, _switched);
    for (auto const& tab : _tabs)
        Forget(*tab);
}

void TabAddressBox::Added(PivotItemImpl& item)
{
    auto tab = std::make_unique<Tab>();
    tab->owner = this;
    tab->item = &item;
    if (auto* view = dynamic_cast<WebViewImpl*>(item.content.Impl().get())) {
        web::Tab& page = view->Tab();
        tab->page = page.weak_from_this();
        tab->shownToken = page.pageShown.Add([owner = this, tab = tab.get(), &page](bool committed) {
            tab->shown = page.ShownAddress();
            if (committed)
                owner->OnCommitted(*tab);
        });
        tab->sent = page.personNavigates.Add([owner = this, tab = tab.get()] { owner->OnSent(*tab); });
    }
    _tabs.push_back(std::move(tab));
    // The notebook selects its first page as it joins, before we know it.
    if (Tab* selected = Selected(); selected && selected->item == &item)
        Show(*selected);
}

void TabAddressBox::Removing(PivotItemImpl& item)
{
    auto found = std::find_if(_tabs.begin(), _tabs.end(), [&](auto const& tab) { return tab->item == &item; });
    if (found == _tabs.end())
        return;
    Forget(**found);
    _tabs.erase(found);
}

void TabAddressBox::Forget(Tab& tab)
{
    if (auto page = tab.page.lock()) {
        page->pageShown.Remove(tab.shownToken);
        page->personNavigates.Remove(tab.sent);
    }
}

TabAddressBox::Tab* TabAddressBox::Selected() const
{
    // None while the selected tab leaves: -1 would ask for the last page.
    int current = gtk_notebook_get_current_page(_notebook);
    if (current < 0)
        return nullptr;
    GtkWidget* page = gtk_notebook_get_nth_page(_notebook, current);
    auto found = std::find_if(_tabs.begin(), _tabs.end(), [&](auto const& tab) { return tab->item->Widget() == page; });
    return page && found != _tabs.end() ? found->get() : nullptr;
}

void TabAddressBox::OnSwitching()
{
    if (Tab* leaving = Selected()) {
        leaving->typed.reset();
        if (_box->textChangedByUser)
            leaving->typed = gtk_editable_get_text(_box->Editable());
    }
}

void TabAddressBox::OnSwitched()
{
    if (Tab* shown = Selected())
        Show(*shown);
}

void TabAddressBox::OnCommitted(Tab& tab)
{
    if (&tab != Selected())
        return;
    _insecure.Show(tab.shown);
    if (!PersonIsTyping())
        _box->ShowText(tab.Address(), false);
}

void TabAddressBox::OnSent(Tab& tab)
{
    tab.typed.reset();
    if (&tab == Selected())
        _box->textChangedByUser = false;
}

bool TabAddressBox::PersonIsTyping() const
{
    return _box->Focused() && _box->textChangedByUser;
}

void TabAddressBox::Show(Tab& tab)
{
    _insecure.Show(tab.shown);
    // The typing is the box's again, until the tab goes out of sight.
    if (auto typed = std::exchange(tab.typed, std::nullopt))
        _box->ShowText(*typed, true);
    else
        _box->ShowText(tab.Address(), false);
}

} // namespace platform::ui::detail
