#include "platform/ui/AddressSuggestions.h"

#include "platform/records/HistoryMatching.h"
#include "platform/records/RecordsStore.h"
#include "platform/ui/FrameworkElement.h"
#include "platform/ui/TextBoxImpl.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::ui::detail {
namespace {

constexpr char const* suggestionsKey = "quorvi-address-suggestions";

// A row of the list: the page's title over its address. The rows are made
// once and given each answer's pages, so that a key costs new texts, not
// new widgets.
GtkWidget* MakeRow()
{
    GtkWidget* lines = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    for (int line = 0; line < 2; ++line) {
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
        gtk_box_append(GTK_BOX(lines), label);
    }
    GtkWidget* row = gtk_list_box_row_new();
    gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(row), lines);
    // The keyboard stays in the box.
    gtk_widget_set_focusable(row, FALSE);
    gtk_widget_set_visible(row, FALSE);
    return row;
}

// The row shows `page`: its title, when it has one, over its address,
// dimmed then.
void ShowPage(GtkWidget* row, records::PageSuggestion const& page)
{
    GtkWidget* title = gtk_widget_get_first_child(gtk_list_box_row_get_child(GTK_LIST_BOX_ROW(row)));
    GtkWidget* address = gtk_widget_get_next_sibling(title);
    gtk_label_set_text(GTK_LABEL(title), page.title.c_str());
    gtk_widget_set_visible(title, !page.title.empty());
    gtk_label_set_text(GTK_LABEL(address), page.address.c_str());
    if (page.title.empty())
        gtk_widget_remove_css_class(address, "dim-label");
    else
        gtk_widget_add_css_class(address, "dim-label");
    gtk_widget_set_visible(row, TRUE);
}

// The pages of a whole answer for `before` (fewer than the list holds:
// all that it finds) that `typed` finds too, when `typed` finds only what
// `before` finds: then they are all of `typed`'s own answer, in its order.
std::optional<std::vector<records::PageSuggestion>> NarrowedAnswer(std::string const& before,
                                                                   std::vector<records::PageSuggestion> const& pages,
                                                                   std::string const& typed)
{
    if (pages.size() >= std::size_t(records::suggestionCount))
        return std::nullopt;
    auto variants = records::TypedWordsVariants(typed);
    if (variants.empty() || !records::FindsOnlyWhatFinds(variants, records::TypedWordsVariants(before)))
        return std::nullopt;
    std::vector<records::PageSuggestion> found;
    for (auto const& page : pages)
        if (records::Matches(records::MatchingText(page.title, page.address), variants))
            found.push_back(page);
    return found;
}

bool SamePages(std::vector<records::PageSuggestion> const& one, std::vector<records::PageSuggestion> const& other)
{
    return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                      [](auto const& a, auto const& b) { return a.address == b.address && a.title == b.title; });
}

} // namespace

AddressSuggestions::AddressSuggestions(std::shared_ptr<TextBoxImpl> box)
    : _box(std::move(box)), _onScreen(_box->Widget(), [this] { Hide(); })
{
    GtkWidget* entry = _box->Widget();
    _list = gtk_list_box_new();
    gtk_list_box_set_selection_mode(GTK_LIST_BOX(_list), GTK_SELECTION_SINGLE);
    gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(_list), TRUE);
    gtk_widget_set_focusable(_list, FALSE);
    gtk_accessible_update_property(GTK_ACCESSIBLE(_list), GTK_ACCESSIBLE_PROPERTY_LABEL, "Подсказки", -1);
    _popover = gtk_popover_new();
    gtk_popover_set_child(GTK_POPOVER(_popover), _list);
    // Never the keyboard's, and gone only when the box says so.
    gtk_popover_set_autohide(GTK_POPOVER(_popover), FALSE);
    gtk_popover_set_has_arrow(GTK_POPOVER(_popover), FALSE);
    gtk_popover_set_position(GTK_POPOVER(_popover), GTK_POS_BOTTOM);
    gtk_widget_set_halign(_popover, GTK_ALIGN_START);
    gtk_widget_set_focusable(_popover, FALSE);
    gtk_widget_set_parent(_popover, entry);
    for (int i = 0; i < records::suggestionCount; ++i)
        gtk_list_box_append(GTK_LIST_BOX(_list), MakeRow());
    g_object_set_data(G_OBJECT(entry), suggestionsKey, this);

    g_signal_connect_swapped(entry, "changed", G_CALLBACK(+[](AddressSuggestions* self) { self->OnTextChanged(); }),
                             this);
    g_signal_connect(_list, "row-activated", G_CALLBACK(+[](GtkListBox*, GtkListBoxRow* row, gpointer self) {
                         static_cast<AddressSuggestions*>(self)->Go(gtk_list_box_row_get_index(row));
                     }),
                     this);
    _keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(_keys, GTK_PHASE_CAPTURE);
    g_signal_connect(_keys, "key-pressed",
                     G_CALLBACK(+[](GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer self) {
                         return static_cast<gboolean>(static_cast<AddressSuggestions*>(self)->OnKey(keyval));
                     }),
                     this);
    gtk_widget_add_controller(entry, _keys);
    _focus = gtk_event_controller_focus_new();
    // The list's surface is made as the box takes the keyboard, so that the
    // first key's list is only mapped, in that key's frame; the box that
    // has it as the window first shows makes it once the window is drawn.
    g_signal_connect_swapped(_focus, "enter", G_CALLBACK(+[](AddressSuggestions* self) { self->MakeSurface(); }), this);
    g_signal_connect_swapped(entry, "map", G_CALLBACK(+[](AddressSuggestions* self) {
                                 if (self->_surfaceLater || !gtk_event_controller_focus_contains_focus(
                                                                GTK_EVENT_CONTROLLER_FOCUS(self->_focus)))
                                     return;
                                 self->_surfaceLater = g_idle_add(
                                     +[](gpointer self) {
                                         static_cast<AddressSuggestions*>(self)->_surfaceLater = 0;
                                         static_cast<AddressSuggestions*>(self)->MakeSurface();
                                         return G_SOURCE_REMOVE;
                                     },
                                     self);
                             }),
                             this);
    g_signal_connect_swapped(_focus, "leave", G_CALLBACK(+[](AddressSuggestions* self) { self->Hide(); }), this);
    // The list goes with the box out of sight, while the box is still in its
    // window (the popup's surface is made against the window's).
    g_signal_connect_swapped(entry, "unmap", G_CALLBACK(+[](AddressSuggestions* self) { self->Hide(); }), this);
    gtk_widget_add_controller(entry, _focus);
}

AddressSuggestions::~AddressSuggestions()
{
    *_alive = false;
    if (_surfaceLater)
        g_source_remove(_surfaceLater);
    GtkWidget* entry = _box->Widget();
    g_signal_handlers_disconnect_by_data(entry, this);
    g_object_set_data(G_OBJECT(entry), suggestionsKey, nullptr);
    gtk_widget_remove_controller(entry, _keys);
    gtk_widget_remove_controller(entry, _focus);
    g_signal_handlers_disconnect_by_data(_list, this);
    gtk_widget_unparent(_popover);
}

bool AddressSuggestions::Showing() const
{
    return gtk_widget_get_visible(_popover);
}

std::vector<std::string> AddressSuggestions::Addresses() const
{
    std::vector<std::string> addresses;
    for (auto const& page : _pages)
        addresses.push_back(page.address);
    return addresses;
}

void AddressSuggestions::MakeSurface()
{
    // Only over a box in a window on screen, whose surface the list's is
    // made against.
    GtkWidget* entry = _box->Widget();
    GtkNative* window = gtk_widget_get_native(entry);
    if (!gtk_widget_get_realized(_popover) && gtk_widget_get_mapped(entry) && window &&
        gtk_native_get_surface(window) && gtk_widget_get_root(_popover))
        gtk_widget_realize(_popover);
}

void AddressSuggestions::OnTextChanged()
{
    // Our own choice, or the program's text (another tab's, a page's address).
    if (_putting)
        return;
    if (_box->settingText || !_box->Focused()) {
        Hide();
        return;
    }
    _typed = gtk_editable_get_text(_box->Editable());
    // Typing goes on from the text as it is now: nothing is chosen.
    _chosen = -1;
    gtk_list_box_unselect_all(GTK_LIST_BOX(_list));
    if (_typed.find_first_not_of(" \t") == std::string::npos) {
        // An empty question supersedes any still on its way.
        records::Store::Browser().Suggest("", [](std::vector<records::PageSuggestion>) {});
        Hide();
        return;
    }
    records::Store::Browser().Suggest(_typed, [this, alive = _alive, asked = _typed](auto pages) {
        if (*alive)
            OnAnswer(asked, std::move(pages));
    });
    // Typing on into a list that holds all its text finds: the list is
    // known now, and drawn in this key's frame; the store's answer, a
    // frame or more later, confirms it (or brings a page visited since).
    if (Showing())
        if (auto narrowed = NarrowedAnswer(_answeredFor, _pages, _typed))
            Show(_typed, std::move(*narrowed));
}

void AddressSuggestions::OnAnswer(std::string const& asked, std::vector<records::PageSuggestion> pages)
{
    if (!_box->Focused() || !_onScreen.Shows() || asked != gtk_editable_get_text(_box->Editable()))
        return;
    Show(asked, std::move(pages));
}

void AddressSuggestions::Show(std::string const& answeredFor, std::vector<records::PageSuggestion> pages)
{
    _answeredFor = answeredFor;
    if (pages.empty() || !_onScreen.Shows()) {
        _pages.clear();
        Hide();
        return;
    }
    // The same list again (a key that finds the same pages) stays as it is.
    if (Showing() && SamePages(pages, _pages))
        return;
    _pages = std::move(pages);
    _pages.resize(std::min(_pages.size(), std::size_t(records::suggestionCount)));
    _chosen = -1;
    gtk_list_box_unselect_all(GTK_LIST_BOX(_list));
    std::size_t shown = 0;
    for (GtkWidget* row = gtk_widget_get_first_child(_list); row; row = gtk_widget_get_next_sibling(row), ++shown) {
        if (shown < _pages.size())
            ShowPage(row, _pages[shown]);
        else
            gtk_widget_set_visible(row, FALSE);
    }
    gtk_widget_set_size_request(_popover, gtk_widget_get_width(_box->Widget()), -1);
    gtk_popover_popup(GTK_POPOVER(_popover));
}

bool AddressSuggestions::OnKey(unsigned keyval)
{
    if (!Showing())
        return false;
    int count = static_cast<int>(_pages.size());
    switch (keyval) {
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        Choose(_chosen + 1 < count ? _chosen + 1 : -1);
        return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        Choose(_chosen < 0 ? count - 1 : _chosen - 1);
        return true;
    case GDK_KEY_Escape:
        if (_chosen >= 0)
            PutInBox(_typed);
        Hide();
        return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        // The box's and the application's: it goes as typed or chosen.
        Hide();
        return false;
    default:
        return false;
    }
}

// -1: none, the text as typed.
void AddressSuggestions::Choose(int index)
{
    _chosen = index;
    if (index < 0) {
        gtk_list_box_unselect_all(GTK_LIST_BOX(_list));
        PutInBox(_typed);
        return;
    }
    gtk_list_box_select_row(GTK_LIST_BOX(_list), gtk_list_box_get_row_at_index(GTK_LIST_BOX(_list), index));
    PutInBox(_pages[static_cast<std::size_t>(index)].address);
}

void AddressSuggestions::Go(int index)
{
    if (index < 0 || index >= static_cast<int>(_pages.size()))
        return;
    PutInBox(_pages[static_cast<std::size_t>(index)].address);
    Hide();
    // As Enter in the box: the application's own way there.
    _box->RaiseKeyDown(VirtualKey::Enter);
}

void AddressSuggestions::Hide()
{
    _chosen = -1;
    if (Showing())
        gtk_popover_popdown(GTK_POPOVER(_popover));
}

// The text stays the person's: no page's address replaces it.
void AddressSuggestions::PutInBox(std::string const& text)
{
    _putting = true;
    _box->SetProgramText(text);
    _putting = false;
    _box->textChangedByUser = true;
    gtk_editable_set_position(_box->Editable(), -1);
}

bool SuggestionsShowAtFocus(GtkRoot* root)
{
    for (GtkWidget* widget = root ? gtk_root_get_focus(root) : nullptr; widget; widget = gtk_widget_get_parent(widget))
        if (auto* suggestions = static_cast<AddressSuggestions*>(g_object_get_data(G_OBJECT(widget), suggestionsKey)))
            return suggestions->Showing();
    return false;
}

} // namespace platform::ui::detail
