#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEditable GtkEditable;

namespace platform::ui::detail {

// Whether the text is there and selected from its first character to its
// last.
bool WholeTextSelected(GtkEditable* editable);

// Keeps the whole text of a focused entry selected, once it is, until the
// person acts on the entry (a key, a button) or the focus leaves it: so
// that the next key typed replaces the text, as it did when it was
// selected. The toolkit drops an entry's selection, leaving the caret at
// its start, whenever another client takes the primary selection (a web
// view does as its page loads): the person's next keys would then land in
// front of the text. Lives as long as the entry.
class TypeOverSelection {
public:
    explicit TypeOverSelection(GtkWidget* entry);
    ~TypeOverSelection();
    TypeOverSelection(TypeOverSelection const&) = delete;
    TypeOverSelection& operator=(TypeOverSelection const&) = delete;

    // The person pressed a button on the entry, or the program is about to
    // set its text: what happens to the selection from now on is theirs.
    void LetGo() { _kept = false; }
    // The person pressed a key in the entry, which is to act on the whole
    // text if it was kept selected.
    void PersonPressesKey();

private:
    bool Focused() const;
    void OnSelectionChanged();

    GtkWidget* _text; // the entry's own editable, whose selection it is
    bool _kept = false;
    std::string _keptText;
    unsigned _restore = 0;
};

} // namespace platform::ui::detail
