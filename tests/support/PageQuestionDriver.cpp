/*
 * Finds a question among the widgets laid over a tab's page, then reads and answers it through the
 * widget tree. Find picks the question's root widget, and the other methods search below that root
 * anew at each call, so they see its present state. The driver borrows the widget without taking a
 * reference, so it must not outlive it.
 */
#include "support/PageQuestionDriver.h"

#include "support/Widgets.h"

#include <gtk/gtk.h>

namespace quorvi::test {
namespace {

// The mapped check leaves out a question that is built but hidden.
bool IsQuestion(GtkWidget* widget)
{
    GtkAccessibleRole role = gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(widget));
    return (role == GTK_ACCESSIBLE_ROLE_DIALOG || role == GTK_ACCESSIBLE_ROLE_ALERT) && gtk_widget_get_mapped(widget);
}

bool IsButton(GtkWidget* widget)
{
    return GTK_IS_BUTTON(widget);
}

// Gathers matches in tree order, parents before children and siblings first to last. It does not
// look inside a match, so a field or button made of several widgets counts once.
void Collect(GtkWidget* widget, bool (*matches)(GtkWidget*), std::vector<GtkWidget*>& found)
{
    if (matches(widget)) {
        found.push_back(widget);
        return;
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        Collect(child, matches, found);
}

// Gives the root's focus widget if it is `widget` or lies below it. The keyboard often sits on an
// inner part, such as the text inside an entry, so comparing with `widget` alone would miss it.
GtkWidget* FocusWithin(GtkWidget* widget)
{
    GtkRoot* root = gtk_widget_get_root(widget);
    GtkWidget* focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)) ? focus : nullptr;
}

} // namespace

std::optional<PageQuestionDriver> PageQuestionDriver::Find(platform::ui::WebView const& view)
{
    // Over the page, not the engine's own widgets inside it.
    GtkWidget* page = GTK_WIDGET(EngineViewOf(view));
    for (GtkWidget* child = gtk_widget_get_first_child(WidgetOf(view)); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* question = child == page ? nullptr : Descendant(child, IsQuestion))
            return PageQuestionDriver(question);
    return std::nullopt;
}

bool PageQuestionDriver::IsShown() const
{
    // A question taken off the page has no parent, even while something still holds a reference to
    // it.
    return gtk_widget_get_parent(_question) && gtk_widget_get_mapped(_question);
}

bool PageQuestionDriver::IsNotice() const
{
    return gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(_question)) == GTK_ACCESSIBLE_ROLE_ALERT;
}

std::string PageQuestionDriver::Text() const
{
    GtkWidget* label = Descendant(_question, [](GtkWidget* widget) { return GTK_IS_LABEL(widget); });
    return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

std::vector<std::string> PageQuestionDriver::ButtonLabels() const
{
    std::vector<GtkWidget*> buttons;
    Collect(_question, IsButton, buttons);
    std::vector<std::string> labels;
    // A button without a label (one with an icon, say) is left out, so places here need not match
    // places among the buttons.
    for (GtkWidget* button : buttons)
        if (char const* label = gtk_button_get_label(GTK_BUTTON(button)))
            labels.emplace_back(label);
    return labels;
}

std::vector<GtkWidget*> PageQuestionDriver::Fields() const
{
    std::vector<GtkWidget*> fields;
    Collect(
        _question, [](GtkWidget* widget) -> bool { return GTK_IS_ENTRY(widget) || GTK_IS_PASSWORD_ENTRY(widget); },
        fields);
    return fields;
}

std::vector<std::string> PageQuestionDriver::FieldNames() const
{
    std::vector<std::string> names;
    for (GtkWidget* field : Fields()) {
        char* placeholder = nullptr;
        g_object_get(field, "placeholder-text", &placeholder, nullptr);
        // A field without a placeholder still adds "", which keeps the places the same as those
        // FocusedField gives. With fields "Name" and an unnamed one, focus in the second gives 1.
        names.emplace_back(placeholder ? placeholder : "");
        g_free(placeholder);
    }
    return names;
}

std::optional<std::size_t> PageQuestionDriver::FocusedField() const
{
    std::vector<GtkWidget*> fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (FocusWithin(fields[i]))
            return i;
    return std::nullopt;
}

std::string PageQuestionDriver::FocusedButton() const
{
    GtkWidget* focus = FocusWithin(_question);
    // The search starts at the focus widget itself, so a focused button is found as well as one
    // whose inner part has focus. Focus in a field finds no button and gives "".
    GtkWidget* button = focus ? gtk_widget_get_ancestor(focus, GTK_TYPE_BUTTON) : nullptr;
    char const* label = button ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
    return label ? label : "";
}

bool PageQuestionDriver::Click(std::string_view label) const
{
    std::vector<GtkWidget*> buttons;
    Collect(_question, IsButton, buttons);
    for (GtkWidget* button : buttons) {
        char const* text = gtk_button_get_label(GTK_BUTTON(button));
        // Emitting the signal would run the handlers even of a greyed-out button, so sensitivity
        // is checked here. Of several buttons with the same label, the first sensitive one is
        // clicked.
        if (text && label == text && gtk_widget_is_sensitive(button)) {
            g_signal_emit_by_name(button, "clicked");
            // Returns at once, as the handler may have closed the question and its buttons with
            // it.
            return true;
        }
    }
    return false;
}

} // namespace quorvi::test
