/*
 * Finds windows in GTK's list of toplevels and operates message dialogs through the widgets inside
 * them. The search walks a snapshot of the visible toplevels, and the waiting variants repeat it
 * while the main loop runs. A driver wraps one window and looks its parts up again by widget name
 * on each call, so no content is cached. Clicks and Escape go straight to the signal or the
 * shortcut's action, without input events, and both refuse a closed dialog.
 */
#include "support/DialogDriver.h"

#include "support/MainLoop.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace quorvi::test {
namespace {

using platform::foundation::GObjectPtr;

// The names MessageDialog gives its window and parts.
constexpr char DialogClass[] = "quorvi-message-dialog";
constexpr char HeadingName[] = "quorvi-message-dialog-title";
constexpr char ContentName[] = "quorvi-message-dialog-content";
constexpr char CommandsName[] = "quorvi-message-dialog-commands";

bool IsMessageDialog(GtkWindow* window)
{
    return gtk_widget_has_css_class(GTK_WIDGET(window), DialogClass);
}

// Searches depth first, `root` included, and returns the first match, so a parent wins over a
// descendant of the same name.
GtkWidget* FindByName(GtkWidget* root, char const* name)
{
    if (g_strcmp0(gtk_widget_get_name(root), name) == 0)
        return root;
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = FindByName(child, name))
            return found;
    return nullptr;
}

std::string LabelText(GtkWindow* window, char const* name)
{
    GtkWidget* label = FindByName(GTK_WIDGET(window), name);
    // A missing part and a part that is not a label both read as "".
    return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

std::vector<GtkButton*> Buttons(GtkWindow* window)
{
    std::vector<GtkButton*> buttons;
    // Takes only direct children of the commands box, in their order on screen; without the box
    // the result is empty.
    if (GtkWidget* box = FindByName(GTK_WIDGET(window), CommandsName))
        for (GtkWidget* child = gtk_widget_get_first_child(box); child; child = gtk_widget_get_next_sibling(child))
            if (GTK_IS_BUTTON(child))
                buttons.push_back(GTK_BUTTON(child));
    return buttons;
}

} // namespace

// The pointers returned are borrowed: the reference taken in the loop is dropped at the end of
// each pass. Use them before the main loop runs again, or take a reference as MessageDialogDriver
// does.
std::vector<GtkWindow*> OpenWindows()
{
    std::vector<GtkWindow*> windows;
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0, n = g_list_model_get_n_items(toplevels); i < n; ++i) {
        // The toplevel list keeps its own reference.
        auto window = GObjectPtr<GtkWindow>::Adopt(GTK_WINDOW(g_list_model_get_item(toplevels, i)));
        // Hidden toplevels stay in GTK's list, so visibility is what counts as open here.
        if (gtk_widget_get_visible(GTK_WIDGET(window.get())))
            windows.push_back(window.get());
    }
    return windows;
}

GtkWindow* FindWindow(std::function<bool(GtkWindow*)> const& matches)
{
    auto windows = OpenWindows();
    // Walks backwards because OpenWindows lists the oldest first.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if (matches(*window))
            return *window;
    return nullptr;
}

GtkWindow* WaitForWindow(std::function<bool(GtkWindow*)> const& matches, std::chrono::milliseconds timeout)
{
    GtkWindow* found = nullptr;
    // The predicate assigns `found` on each try, so after a timeout it holds the null of the last
    // failed search.
    PumpUntil([&] { return (found = FindWindow(matches)) != nullptr; }, timeout);
    return found;
}

bool IsAppChooser(GtkWindow* window)
{
    return GTK_IS_APP_CHOOSER_DIALOG(window);
}

void DestroyAppChoosers()
{
    // Destroying a window takes it off the toplevel list, so each new search finds the next
    // chooser, and the loop ends when none is left.
    while (GtkWindow* chooser = FindWindow(IsAppChooser))
        gtk_window_destroy(chooser);
}

std::optional<MessageDialogDriver> MessageDialogDriver::Find()
{
    if (GtkWindow* window = FindWindow(IsMessageDialog))
        return MessageDialogDriver(window);
    return std::nullopt;
}

std::optional<MessageDialogDriver> MessageDialogDriver::WaitFor(std::chrono::milliseconds timeout)
{
    if (GtkWindow* window = WaitForWindow(IsMessageDialog, timeout))
        return MessageDialogDriver(window);
    return std::nullopt;
}

std::size_t MessageDialogDriver::OpenCount()
{
    std::size_t count = 0;
    for (GtkWindow* window : OpenWindows())
        count += IsMessageDialog(window);
    return count;
}

// Holding a reference also keeps the address from being reused, so the pointer comparison in
// IsOpen cannot match a later window.
MessageDialogDriver::MessageDialogDriver(GtkWindow* window)
    : _window(platform::foundation::GObjectPtr<GtkWindow>::Ref(window))
{
}

bool MessageDialogDriver::IsOpen() const
{
    for (GtkWindow* window : OpenWindows())
        if (window == _window.get())
            return true;
    return false;
}

std::string MessageDialogDriver::Heading() const
{
    return LabelText(_window.get(), HeadingName);
}

std::string MessageDialogDriver::WindowTitle() const
{
    char const* title = gtk_window_get_title(_window.get());
    // GTK gives null for a window without a title, and a std::string must not be built from null.
    return title ? title : "";
}

std::string MessageDialogDriver::Content() const
{
    return LabelText(_window.get(), ContentName);
}

std::vector<std::string> MessageDialogDriver::ButtonLabels() const
{
    std::vector<std::string> labels;
    // A button without a label still adds an "", so the positions match those of the buttons.
    for (GtkButton* button : Buttons(_window.get()))
        labels.emplace_back(gtk_button_get_label(button) ? gtk_button_get_label(button) : "");
    return labels;
}

void MessageDialogDriver::Click(std::string_view label) const
{
    if (!IsOpen())
        throw std::runtime_error("The message dialog is closed: \"" + std::string(label) + "\" cannot be clicked.");
    for (GtkButton* button : Buttons(_window.get())) {
        // The match is exact, and g_strcmp0 accepts a null label. The view is copied because it
        // need not end in a null character.
        if (g_strcmp0(gtk_button_get_label(button), std::string(label).c_str()) != 0)
            continue;
        // Emitting the signal by hand bypasses the checks that real input goes through, so they
        // are made here. The first button with the label decides, even if a later one has the same
        // label.
        if (!gtk_widget_is_sensitive(GTK_WIDGET(button)) || !gtk_widget_get_visible(GTK_WIDGET(button)))
            throw std::runtime_error("The button \"" + std::string(label) + "\" cannot be clicked.");
        g_signal_emit_by_name(button, "clicked");
        // Returns at once because the handler may have closed the dialog, and the button pointers
        // are only borrowed.
        return;
    }
    throw std::runtime_error("The message dialog has no button \"" + std::string(label) + "\".");
}

void MessageDialogDriver::PressEscape() const
{
    if (!IsOpen())
        throw std::runtime_error("The message dialog is closed.");
    GtkWidget* window = GTK_WIDGET(_window.get());
    // Matches Escape with no modifiers; a binding for Shift+Escape is a different trigger and is
    // passed over.
    auto escape = GObjectPtr<GtkShortcutTrigger>::Adopt(gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0)));
    auto controllers = GObjectPtr<GListModel>::Adopt(gtk_widget_observe_controllers(window));
    for (guint i = 0; i < g_list_model_get_n_items(controllers.get()); ++i) {
        auto controller = GObjectPtr<GObject>::Adopt(G_OBJECT(g_list_model_get_item(controllers.get(), i)));
        if (!GTK_IS_SHORTCUT_CONTROLLER(controller.get()))
            continue;
        // A shortcut controller is itself a list model of its shortcuts.
        auto* shortcuts = G_LIST_MODEL(controller.get());
        for (guint j = 0; j < g_list_model_get_n_items(shortcuts); ++j) {
            auto shortcut = GObjectPtr<GtkShortcut>::Adopt(GTK_SHORTCUT(g_list_model_get_item(shortcuts, j)));
            // The action's result matters: one that declines returns false and the search goes on,
            // so a second Escape binding still gets its turn. After one that succeeds nothing more
            // is touched, since it may have destroyed the window.
            if (gtk_shortcut_trigger_equal(gtk_shortcut_get_trigger(shortcut.get()), escape.get()) &&
                gtk_shortcut_action_activate(gtk_shortcut_get_action(shortcut.get()), GTK_SHORTCUT_ACTION_EXCLUSIVE,
                                             window, gtk_shortcut_get_arguments(shortcut.get())))
                return;
        }
    }
    throw std::runtime_error("Escape does nothing in the message dialog.");
}

void MessageDialogDriver::Close() const
{
    // This is a request that a close-request handler can refuse, so check IsOpen afterwards
    // instead of assuming the window is gone.
    gtk_window_close(_window.get());
}

} // namespace quorvi::test
