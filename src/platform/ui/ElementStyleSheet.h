#pragma once

#include <map>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

// The looks that elements set for themselves (padding, background, fonts,
// borders), as one style sheet for the whole display: each styled element
// gets a style class of its own and a rule under it. Changes made together,
// as while markup loads, reach the toolkit together, before the next frame.
class ElementStyleSheet {
public:
    // Sets `property` in the element's rule; the first call gives `widget`
    // its class, which is kept in `className`.
    static void Set(GtkWidget* widget, std::string& className, std::string const& property, std::string const& value);
    // Removes the element's rule; for an element that is going.
    static void Forget(std::string const& className);

    // The sheet's text as the toolkit has it (or will, before the next frame).
    static std::string Text();
};

} // namespace platform::ui
