#pragma once

#include "platform/records/HistoryQueries.h"
#include "platform/ui/WindowOnScreen.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;
typedef struct _GtkRoot GtkRoot;

namespace platform::ui {

struct TextBoxImpl;

namespace detail {

// The address box's own list of remembered pages under it, while the
// person types (records/RecordsStore.h finds them, off the main loop; a
// newer key supersedes an older answer). Down and Up choose one, which
// puts its address in the box; Esc closes the list and gives back the text
// as typed; a click goes to the page, as Enter in the box would. Enter and
// every other key stay the box's and the application's: the list takes
// only Down, Up and Esc, and only while it shows. To be drawn in the
// key's own frame where it can be, the list's surface is made when the box
// takes the keyboard, its rows are made once and given each answer's
// pages, and a key that only narrows a list holding all its text finds
// shows the narrowed list at once, before the store's answer confirms it.
class AddressSuggestions {
public:
    explicit AddressSuggestions(std::shared_ptr<TextBoxImpl> box);
    ~AddressSuggestions();
    AddressSuggestions(AddressSuggestions const&) = delete;
    AddressSuggestions& operator=(AddressSuggestions const&) = delete;

    // For tests: whether the list shows, and its addresses.
    bool Showing() const;
    std::vector<std::string> Addresses() const;

private:
    void MakeSurface();
    void OnTextChanged();
    void OnAnswer(std::string const& asked, std::vector<records::PageSuggestion> pages);
    void Show(std::string const& answeredFor, std::vector<records::PageSuggestion> pages);
    bool OnKey(unsigned keyval);
    void Choose(int index);
    void Go(int index);
    void Hide();
    void PutInBox(std::string const& text);

    std::shared_ptr<TextBoxImpl> _box;
    // Only there is the list shown, its surface made against the window's:
    // an answer can come after the window went while the box still has the
    // focus in it.
    WindowOnScreen _onScreen;
    GtkWidget* _popover = nullptr; // the box's entry holds it
    GtkWidget* _list = nullptr;
    GtkEventController* _keys = nullptr; // the entry holds them
    GtkEventController* _focus = nullptr;
    std::vector<records::PageSuggestion> _pages;
    // The text whose answer the list shows.
    std::string _answeredFor;
    // What the person typed, given back when no suggestion is chosen.
    std::string _typed;
    int _chosen = -1;
    bool _putting = false;
    unsigned _surfaceLater = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Whether the keyboard is in an address box whose suggestions show: Esc is
// theirs then, before the browser's own (stopping a load).
bool SuggestionsShowAtFocus(GtkRoot* root);

} // namespace detail
} // namespace platform::ui
