#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform::ui::detail {

// The looks that elements set without a widget API (padding, background,
// borders, fonts), for the whole display in one style provider: one rule per
// look, and a class naming its look on each widget that shows it. A setter
// only marks the sheet stale; the text is loaded once, ahead of the next
// frame, so building a page does not reparse the sheet per setter. A widget
// keeps its look as long as it lives, as it did with a provider of its own.
class ElementStyleSheet {
public:
    static void Set(GtkWidget* widget, std::string const& property, std::string const& value);

    // Loads the sheet now if a look changed since it was last loaded.
    static void Flush();

    // The text of the sheet as loaded.
    static std::string LoadedText();
};

} // namespace platform::ui::detail
