#include "platform/ui/Pivot.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/CommandTargets.h"
#include "platform/ui/FrontTabHistory.h"
#include "platform/ui/HeaderButtonPresses.h"
#include "platform/ui/LastSession.h"
#include "platform/ui/LinkTabsBeside.h"
#include "platform/ui/PivotItemImpl.h"
#include "platform/ui/PivotTabClosing.h"
#include "platform/ui/ReopenedTabs.h"
#include "platform/ui/TabAddressBox.h"
#include "platform/ui/TabStripCommands.h"
#include "platform/ui/TabStripPageKeys.h"
#include "platform/ui/TextBoxImpl.h"
#include "platform/ui/WebViewImpl.h"
#include "platform/ui/WindowTitle.h"

#include <algorithm>

namespace platform::ui {
namespace {

constexpr char const* pivotKey = "quorvi-pivot";

// The toolkit's notebook (GTK 4.8) takes a reference to the tab label a
// page is made with and, when the page goes, forgets the label without
// giving that reference back: every closed tab's header would stay alive,
// with all its widgets. Whether this toolkit does so is found out once, on
// a notebook of our own: a removed page's label that nothing else holds
// must be finalized.
bool NotebookKeepsRemovedTabLabels()
{
    static bool const keeps = [] {
        GtkWidget* label = GTK_WIDGET(g_object_ref_sink(gtk_label_new(nullptr)));
        bool finalized = false;
        auto gone = [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; };
        g_object_weak_ref(G_OBJECT(label), gone, &finalized);
        {
            auto notebook = foundation::GObjectPtr<GtkWidget>::RefSink(gtk_notebook_new());
            gtk_notebook_append_page(GTK_NOTEBOOK(notebook.get()), gtk_label_new(nullptr), label);
            gtk_notebook_remove_page(GTK_NOTEBOOK(notebook.get()), 0);
        }
        g_object_unref(label);
        if (finalized)
            return false;
        g_object_weak_unref(G_OBJECT(label), gone, &finalized);
        // The one reference left, if nothing else holds the label, is the
        // notebook's.
        bool kept = G_OBJECT(label)->ref_count == 1;
        if (kept)
            g_object_unref(label);
        return kept;
    }();
    return keeps;
}

} // namespace

class PivotImpl final : public FrameworkElementImpl {
public:
    static constexpr char const* HandleName = "tab view";
    PivotImpl() : FrameworkElementImpl(gtk_notebook_new())
    {
        gtk_notebook_set_scrollable(Notebook(), TRUE);
        // The toolkit's list of every tab, by its title (a right click on
        // the strip), for more tabs than fit.
        gtk_notebook_popup_enable(Notebook());
        FollowDraggedTabs();
        gtk_widget_set_hexpand(Widget(), TRUE);
        gtk_widget_set_vexpand(Widget(), TRUE);
        LetTabReachTheHeaders();
        g_object_set_data(G_OBJECT(Widget()), pivotKey, this);
    }

    ~PivotImpl() override { g_object_set_data(G_OBJECT(Widget()), pivotKey, nullptr); }

    static PivotImpl* Showing(GtkWidget* content)
    {
        GtkWidget* notebook = content ? gtk_widget_get_ancestor(content, GTK_TYPE_NOTEBOOK) : nullptr;
        return notebook ? static_cast<PivotImpl*>(g_object_get_data(G_OBJECT(notebook), pivotKey)) : nullptr;
    }

    // The toolkit's tab strip never lets Tab into a header, so a tab's close
    // button could not be reached without a mouse. Here Tab goes from the
    // strip (the selected tab) into that tab's header, through its controls,
    // and on into the tab's content; Shift+Tab goes back the same way.
    void LetTabReachTheHeaders()
    {
        GtkEventController* keys = gtk_event_controller_key_new();
        gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
        g_signal_connect(
            keys, "key-pressed",
            G_CALLBACK(
                +[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer self) -> gboolean {
                    bool backward = keyval == GDK_KEY_ISO_Left_Tab || (state & GDK_SHIFT_MASK);
                    if ((keyval != GDK_KEY_Tab && keyval != GDK_KEY_ISO_Left_Tab && keyval != GDK_KEY_KP_Tab) ||
                        (state & (GDK_CONTROL_MASK | GDK_ALT_MASK)))
                        return FALSE;
                    return static_cast<PivotImpl*>(self)->MoveFocusThroughHeader(backward);
                }),
            this);
        AddOwnController(keys);
    }

    bool MoveFocusThroughHeader(bool backward)
    {
        int index = gtk_notebook_get_current_page(Notebook());
        if (index < 0 || std::size_t(index) >= items.Items().size())
            return false;
        auto& item = static_cast<PivotItemImpl&>(*items.Items()[std::size_t(index)].Impl());
        GtkWidget* header = item.tabLabel.get();
        GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(Widget()));
        bool inHeader = focus && (focus == header || gtk_widget_is_ancestor(focus, header));
        if (gtk_widget_has_focus(Widget()) && !backward)
            return gtk_widget_child_focus(header, GTK_DIR_TAB_FORWARD);
        if (!inHeader)
            return false;
        if (gtk_widget_child_focus(header, backward ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD))
            return true;
        if (backward)
            return gtk_widget_grab_focus(Widget());
        return gtk_widget_child_focus(item.Widget(), GTK_DIR_TAB_FORWARD);
    }

    // A tab dragged to another place: the items keep the strip's order.
    void FollowDraggedTabs()
    {
        g_signal_connect(Notebook(), "page-reordered",
                         G_CALLBACK(+[](GtkNotebook*, GtkWidget* page, guint to, gpointer self) {
                             static_cast<PivotImpl*>(self)->PageMoved(page, to);
                         }),
                         this);
    }

    void PageMoved(GtkWidget* page, guint to)
    {
        auto const& shown = items.Items();
        for (std::size_t from = 0; from < shown.size(); ++from)
            if (static_cast<PivotItemImpl&>(*shown[from].Impl()).Widget() == page)
                items.Moved(uint32_t(from), to);
    }

    // The page of the item showing `content`, or null.
    GtkWidget* PageShowing(GtkWidget* content) const
    {
        for (auto const& item : items.Items())
            if (GtkWidget* page = static_cast<PivotItemImpl&>(*item.Impl()).Widget();
                content && gtk_widget_is_ancestor(content, page))
                return page;
        return nullptr;
    }

    // Selects the tab at `index` (from 0; -1 for the last).
    void SelectTab(int index)
    {
        int count = gtk_notebook_get_n_pages(Notebook());
        if (SelectedForKeys() >= 0 && index < count)
            gtk_notebook_set_current_page(Notebook(), index < 0 ? count - 1 : index);
    }

    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.Pivot"; }
    GtkNotebook* Notebook() const { return GTK_NOTEBOOK(Widget()); }

    // The selected tab, while the strip takes input; -1 otherwise.
    int SelectedForKeys() const
    {
        return gtk_widget_is_sensitive(Widget()) ? gtk_notebook_get_current_page(Notebook()) : -1;
    }

    // Round from the last tab to the first and back.
    void StepTabs(int step)
    {
        int count = gtk_notebook_get_n_pages(Notebook());
        if (int index = SelectedForKeys(); index >= 0)
            gtk_notebook_set_current_page(Notebook(), ((index + step) % count + count) % count);
    }

    GtkWidget* PressableCloseButton(int index) const
    {
        if (index < 0 || std::size_t(index) >= items.Items().size())
            return nullptr;
        GtkWidget* close = static_cast<PivotItemImpl&>(*items.Items()[std::size_t(index)].Impl()).CloseButton();
        return close && gtk_widget_is_sensitive(close) ? close : nullptr;
    }

    // As a click on it: whatever its handlers do, closing the last tab
    // included, is what the key does.
    bool PressCloseButton(int index)
    {
        GtkWidget* close = PressableCloseButton(index);
        if (!close)
            return false;
        g_signal_emit_by_name(close, "clicked");
        return true;
    }

    void CloseTabShowing(GtkWidget* content)
    {
        auto const& shown = items.Items();
        auto item = std::find_if(shown.begin(), shown.end(), [content](foundation::Object const& item) {
            return gtk_widget_is_ancestor(content, static_cast<PivotItemImpl&>(*item.Impl()).Widget());
        });
        if (item == shown.end())
            return;
        int index = int(item - shown.begin());
        GtkWidget* page = static_cast<PivotItemImpl&>(*item->Impl()).Widget();
        // Held across the press, whose handlers may remove any tab.
        foundation::GObjectPtr<GtkWidget> before;
        if (index == gtk_notebook_get_current_page(Notebook()))
            if (GtkWidget* widget = frontTabs.Before(page))
                before = foundation::GObjectPtr<GtkWidget>::Ref(widget);
        // The browser's own closing: no tab to reopen.
        closingForPage = true;
        bool pressed = PressCloseButton(index);
        closingForPage = false;
        if (!pressed || !before)
            return;
        if (int stillThere = gtk_notebook_page_num(Notebook(), before.get()); stillThere >= 0)
            gtk_notebook_set_current_page(Notebook(), stillThere);
    }

    // Before the items: their pages leave the notebook through it.
    detail::FrontTabHistory frontTabs{Notebook()};
    detail::LinkTabsBeside linkTabs{Notebook()};
    detail::WindowTitle windowTitle{Notebook()};
    std::unique_ptr<detail::TabAddressBox> addressBox;

    foundation::VectorStore<foundation::Object> items{"Only a PivotItem can be added to a Pivot.",
                                                      [this](foundation::Object const& item) { AddPage(item); },
                                                      [this](uint32_t index) { RemovePage(index); }};

    // A header's buttons act on their tab without selecting it.
    detail::HeaderButtonPresses headerPresses{Notebook(), [this](GtkWidget* widget) { return HeaderButtonAt(widget); }};
    // The keys of reading a page go to the selected one.
    detail::TabStripPageKeys pageKeys{Notebook()};
    // After the items: going first, they write the tabs as they are.
    detail::LastSession lastSession{Notebook()};
    detail::ReopenedTabs reopenedTabs{Notebook(), [this] { return lastSession.Keeping(); },
                                      [this](std::shared_ptr<web::Tab> const& tab) { return OfferTab(tab); },
                                      [this](bool many) { ManyTabsComing(many); }};
    bool closingForPage = false;
    // While many tabs come one after another, the headers are named once after.
    bool manyComing = false;

private:
    GtkWidget* HeaderButtonAt(GtkWidget* widget) const
    {
        GtkWidget* button = GTK_IS_BUTTON(widget) ? widget : gtk_widget_get_ancestor(widget, GTK_TYPE_BUTTON);
        if (!button)
            return nullptr;
        for (auto const& item : items.Items())
            if (gtk_widget_is_ancestor(button, static_cast<PivotItemImpl&>(*item.Impl()).tabLabel.get()))
                return button;
        return nullptr;
    }

    void AddPage(foundation::Object const& item)
    {
        auto* pivotItem = dynamic_cast<PivotItemImpl*>(item.Impl().get());
        if (!pivotItem)
            throw foundation::InvalidArgumentError("Only a PivotItem can be added to a Pivot.");
        gtk_notebook_append_page(Notebook(), pivotItem->Widget(), pivotItem->tabLabel.get());
        gtk_notebook_set_tab_reorderable(Notebook(), pivotItem->Widget(), TRUE);
        PlaceLinkTab(*pivotItem);
        if (auto* view = dynamic_cast<WebViewImpl*>(pivotItem->content.Impl().get())) {
            windowTitle.Added(pivotItem->Widget(), view->Tab().shared_from_this());
            lastSession.Added(pivotItem->Widget(), view->Tab().shared_from_this());
        }
        // The page would never give its reference back; the item's own and
        // the tab's (its parent) keep the label alive while it is shown.
        if (NotebookKeepsRemovedTabLabels())
            g_object_unref(pivotItem->tabLabel.get());
        if (addressBox)
            addressBox->Added(*pivotItem);
        AnnounceHeaders();
        pivotItem->AnnounceHeader();
    }

    // A tab opened from a link goes beside the tab whose page it was on.
    void PlaceLinkTab(PivotItemImpl& item)
    {
        auto* view = dynamic_cast<WebViewImpl*>(item.content.Impl().get());
        std::optional<web::LinkTabPlacement> placement = view ? view->Tab().TakeLinkPlacement() : std::nullopt;
        if (!placement)
            return;
        auto opener = placement->opener.lock();
        if (GtkWidget* openerPage = opener ? PageShowing(opener->Widget()) : nullptr)
            linkTabs.Added(item.Widget(), openerPage, placement->inFront);
    }

    void ManyTabsComing(bool many)
    {
        manyComing = many;
        AnnounceHeaders();
    }

    // A tab brought back goes to the strip's owner as a window a page of
    // the strip opened: the selected one's, or another's.
    bool OfferTab(std::shared_ptr<web::Tab> const& tab)
    {
        auto const& shown = items.Items();
        int selected = gtk_notebook_get_current_page(Notebook());
        for (int turn = -1; turn < int(shown.size()); ++turn) {
            int index = turn < 0 ? selected : turn;
            if (index < 0 || index >= int(shown.size()) || (turn >= 0 && turn == selected))
                continue;
            if (auto* view = dynamic_cast<WebViewImpl*>(
                    static_cast<PivotItemImpl&>(*shown[std::size_t(index)].Impl()).content.Impl().get()))
                return view->OfferTab(tab);
        }
        return false;
    }

    // GTK 4.18's notebook names every tab anew ("Page 1") as pages come and
    // go: each is named by its title again.
    void AnnounceHeaders()
    {
        if (manyComing)
            return;
        for (auto const& item : items.Items())
            static_cast<PivotItemImpl&>(*item.Impl()).AnnounceHeader();
    }

    void RemovePage(uint32_t index)
    {
        auto& item = static_cast<PivotItemImpl&>(*items.Items()[index].Impl());
        if (addressBox)
            addressBox->Removing(item);
        frontTabs.Forget(item.Widget());
        linkTabs.Forget(item.Widget());
        windowTitle.Forget(item.Widget());
        lastSession.Forget(item.Widget());
        if (auto* view = dynamic_cast<WebViewImpl*>(item.content.Impl().get()); view && !closingForPage)
            reopenedTabs.Closed(view->Tab(), int(index));
        gtk_notebook_remove_page(Notebook(), int(index));
        AnnounceHeaders();
    }
};

namespace detail {
namespace {

PivotImpl* TabStripOnScreen(GtkWindow* window)
{
    GtkWidget* notebook = FindOnScreen(window, [](GtkWidget* widget) {
        return GTK_IS_NOTEBOOK(widget) && g_object_get_data(G_OBJECT(widget), pivotKey);
    });
    return notebook ? static_cast<PivotImpl*>(g_object_get_data(G_OBJECT(notebook), pivotKey)) : nullptr;
}

} // namespace

bool CanStepTabs(GtkWindow* window)
{
    PivotImpl* tabs = TabStripOnScreen(window);
    return tabs && tabs->SelectedForKeys() >= 0;
}

void StepTabs(GtkWindow* window, int step)
{
    if (PivotImpl* tabs = TabStripOnScreen(window))
        tabs->StepTabs(step);
}

bool CanCloseSelectedTab(GtkWindow* window)
{
    PivotImpl* tabs = TabStripOnScreen(window);
    return tabs && tabs->PressableCloseButton(tabs->SelectedForKeys());
}

void CloseSelectedTab(GtkWindow* window)
{
    if (PivotImpl* tabs = TabStripOnScreen(window))
        tabs->PressCloseButton(tabs->SelectedForKeys());
}

bool CanSelectTab(GtkWindow* window, int index)
{
    PivotImpl* tabs = TabStripOnScreen(window);
    return tabs && tabs->SelectedForKeys() >= 0 && index < gtk_notebook_get_n_pages(tabs->Notebook());
}

void SelectTab(GtkWindow* window, int index)
{
    if (PivotImpl* tabs = TabStripOnScreen(window))
        tabs->SelectTab(index);
}

bool CanReopenTab(GtkWindow* window)
{
    PivotImpl* tabs = TabStripOnScreen(window);
    return tabs && tabs->SelectedForKeys() >= 0 && tabs->reopenedTabs.CanReopen();
}

void ReopenTab(GtkWindow* window)
{
    if (PivotImpl* tabs = TabStripOnScreen(window))
        tabs->reopenedTabs.Reopen();
}

void CloseTabShowing(GtkWidget* content)
{
    // Only a weak reference waits: a tab closed meanwhile takes its widget.
    auto* waiting = g_new0(GWeakRef, 1);
    g_weak_ref_init(waiting, content);
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            auto content = foundation::GObjectPtr<GtkWidget>::Adopt(
                static_cast<GtkWidget*>(g_weak_ref_get(static_cast<GWeakRef*>(data))));
            if (PivotImpl* pivot = PivotImpl::Showing(content.get()))
                pivot->CloseTabShowing(content.get());
            return G_SOURCE_REMOVE;
        },
        waiting,
        [](gpointer data) {
            g_weak_ref_clear(static_cast<GWeakRef*>(data));
            g_free(data);
        });
}

} // namespace detail

Pivot::Pivot() : Handle(std::make_shared<PivotImpl>()) {}

ItemCollection Pivot::Items() const
{
    return ItemCollection(_impl, ImplOf(*this).items);
}

foundation::Object Pivot::SelectedItem() const
{
    int index = gtk_notebook_get_current_page(ImplOf(*this).Notebook());
    auto const& items = ImplOf(*this).items.Items();
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)] : nullptr;
}

void Pivot::ShowAddressesIn(TextBox const& box) const
{
    auto& impl = ImplOf(*this);
    impl.addressBox.reset();
    impl.addressBox = std::make_unique<detail::TabAddressBox>(
        impl.Notebook(), std::static_pointer_cast<TextBoxImpl>(TextBox::ImplOf(box).shared_from_this()));
    for (auto const& item : impl.items.Items())
        impl.addressBox->Added(static_cast<PivotItemImpl&>(*item.Impl()));
}

int32_t Pivot::SelectedIndex() const
{
    return gtk_notebook_get_current_page(ImplOf(*this).Notebook());
}

void Pivot::SelectedIndex(int32_t index) const
{
    auto const& items = ImplOf(*this).items.Items();
    if (index < 0 || std::size_t(index) >= items.size())
        throw foundation::OutOfRangeError(index, items.size());
    auto& impl = ImplOf(*this);
    GtkWidget* page = static_cast<PivotItemImpl&>(*items[std::size_t(index)].Impl()).Widget();
    if (!impl.linkTabs.Select(page) && !impl.reopenedTabs.Select(page))
        gtk_notebook_set_current_page(impl.Notebook(), index);
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::PivotImpl, platform::ui::FrameworkElement>;
