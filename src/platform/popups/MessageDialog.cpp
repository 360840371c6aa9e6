#include "platform/popups/MessageDialog.h"

#include "platform/PackageIdentity.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/ui/CurrentWindow.h"

#include <gtk/gtk.h>

#include <exception>
#include <vector>

namespace platform::popups {
namespace {

// What tests and assistive code find the dialog and its parts by.
constexpr char DialogClass[] = "quorvi-message-dialog";
constexpr char TitleName[] = "quorvi-message-dialog-title";
constexpr char ContentName[] = "quorvi-message-dialog-content";
constexpr char CommandsName[] = "quorvi-message-dialog-commands";

// Label of the button ShowAsync adds when the dialog has no commands. Clicking it completes with
// that added command, not with null.
constexpr char DismissLabel[] = "Закрыть";

} // namespace

// ShowAsync reads this state while it builds the window, so a title or content set later does not
// reach a window already shown.
struct MessageDialogImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "message dialog";
    std::string content;
    std::string title;
    UICommandVector commands;

    std::string RuntimeClassName() const override { return "Windows.UI.Popups.MessageDialog"; }
};

namespace {

// One showing of a dialog. Its window owns it.
struct Showing {
    foundation::AsyncCompletion<IUICommand> completion;
    // The buttons index into this copy, so its order must stay as it was when the window was
    // built.
    std::vector<IUICommand> commands;
    bool finished = false;
};

// Key on the window; the value is a heap-allocated shared_ptr<Showing>.
constexpr char ShowingKey[] = "quorvi-showing";
// Key on a button; the value is its index in Showing::commands, packed into the pointer itself.
// Index 0 becomes a null pointer, which GObject treats as no data, and reads back as 0 all the
// same.
constexpr char IndexKey[] = "quorvi-command-index";

// Works for a button and for the window itself, as a window is its own root. Gives a copy of the
// shared pointer, so the caller keeps the Showing alive even if the window drops its own; null
// when nothing is stored under the key.
std::shared_ptr<Showing> ShowingOf(GtkWidget* widget)
{
    GtkRoot* root = gtk_widget_get_root(widget);
    auto* held = static_cast<std::shared_ptr<Showing>*>(g_object_get_data(G_OBJECT(root), ShowingKey));
    return held ? *held : nullptr;
}

void OnCommandClicked(GtkButton* button, gpointer)
{
    auto showing = ShowingOf(GTK_WIDGET(button));
    if (!showing || showing->finished)
        return;
    // Must come before gtk_window_destroy: that unrealizes the window, and OnUnrealized would
    // otherwise complete the operation with a null command.
    showing->finished = true;
    // Fetched while the button and its data are still there.
    IUICommand command = showing->commands.at(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(button), IndexKey)));

    // Close first: whatever the handler opens should not sit under this modal window.
    gtk_window_destroy(GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(button))));
    if (auto handler = command.Invoked()) {
        // A C++ exception must not pass through GTK's C signal code. It is reported here, and the
        // operation still completes with the command.
        try {
            handler(command);
        } catch (...) {
            foundation::ReportUnhandledError(std::current_exception());
        }
    }
    showing->completion.Complete(command);
}

// Any other way out: Escape, the window's close button, the parent going
// away. Destroying a shown window unrealizes it at once, while "destroy"
// waits for the last reference, which someone else (assistive technology)
// may hold.
void OnUnrealized(GtkWidget* window, gpointer)
{
    // The keyboard goes back to the window the dialog belonged to, even
    // where no window manager hands it back.
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(window));
    // Presenting a window also shows it, so a parent that is hidden is left alone.
    if (parent && gtk_widget_get_mapped(GTK_WIDGET(parent)))
        gtk_window_present(parent);
    auto showing = ShowingOf(window);
    // After a button click finished is already set, and just the focus step above takes effect.
    if (showing && !showing->finished) {
        showing->finished = true;
        showing->completion.Complete(IUICommand(nullptr));
    }
}

GtkWidget* NewLabel(std::string const& text, char const* name, GtkAccessibleRole role = GTK_ACCESSIBLE_ROLE_LABEL)
{
    GtkWidget* label =
        GTK_WIDGET(g_object_new(GTK_TYPE_LABEL, "label", text.c_str(), "accessible-role", role, nullptr));
    gtk_widget_set_name(label, name);
    gtk_label_set_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

GtkWidget* BuildWindow(MessageDialogImpl const& dialog, std::vector<IUICommand> const& commands)
{
    GtkWidget* window =
        GTK_WIDGET(g_object_new(GTK_TYPE_WINDOW, "accessible-role", GTK_ACCESSIBLE_ROLE_ALERT_DIALOG, nullptr));
    gtk_widget_add_css_class(window, DialogClass);
    gtk_widget_set_name(window, DialogClass);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    if (GtkWindow* parent = ui::detail::CurrentGtkWindow()) {
        gtk_window_set_transient_for(GTK_WINDOW(window), parent);
        gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
    }

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    for (auto setMargin : {gtk_widget_set_margin_top, gtk_widget_set_margin_bottom, gtk_widget_set_margin_start,
                           gtk_widget_set_margin_end})
        setMargin(box, 18);
    gtk_window_set_child(GTK_WINDOW(window), box);

    GtkWidget* heading = nullptr;
    if (!dialog.title.empty()) {
        gtk_window_set_title(GTK_WINDOW(window), dialog.title.c_str());
        // Only shows the title, which already names the dialog to
        // assistive technology: read out, it would be heard twice (GTK 4.18
        // reads a hidden label all the same, not a presentational one).
        heading = NewLabel(dialog.title, TitleName, GTK_ACCESSIBLE_ROLE_PRESENTATION);
        gtk_widget_add_css_class(heading, "title-4");
        PangoAttrList* bold = pango_attr_list_new();
        pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
        gtk_label_set_attributes(GTK_LABEL(heading), bold);
        pango_attr_list_unref(bold);
        gtk_box_append(GTK_BOX(box), heading);
    }
    GtkWidget* content = NewLabel(dialog.content, ContentName);
    gtk_label_set_selectable(GTK_LABEL(content), TRUE);
    gtk_box_append(GTK_BOX(box), content);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_widget_set_name(buttons, CommandsName);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    gtk_widget_set_margin_top(buttons, 6);
    gtk_box_append(GTK_BOX(box), buttons);
    GtkWidget* first = nullptr;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        GtkWidget* button = gtk_button_new_with_label(commands[i].Label().c_str());
        g_object_set_data(G_OBJECT(button), IndexKey, GUINT_TO_POINTER(guint(i)));
        g_signal_connect(button, "clicked", G_CALLBACK(OnCommandClicked), nullptr);
        gtk_box_append(GTK_BOX(buttons), button);
        if (!first)
            first = button;
    }
    // The first command is the default one, as Enter chooses it.
    gtk_window_set_default_widget(GTK_WINDOW(window), first);
    gtk_window_set_focus(GTK_WINDOW(window), first);

    GtkEventController* shortcuts = gtk_shortcut_controller_new();
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(shortcuts),
                                         gtk_shortcut_new(gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0)),
                                                          gtk_named_action_new("window.close")));
    gtk_widget_add_controller(window, shortcuts);

    // Announced once by its name (the window title, which the heading only
    // repeats), or by the application's name when it has no title; then the
    // content.
    if (!heading)
        gtk_accessible_update_property(GTK_ACCESSIBLE(window), GTK_ACCESSIBLE_PROPERTY_LABEL, package::DisplayName, -1);
    gtk_accessible_update_relation(GTK_ACCESSIBLE(window), GTK_ACCESSIBLE_RELATION_DESCRIBED_BY, content, nullptr, -1);
    return window;
}

} // namespace

MessageDialog::MessageDialog(std::string_view content) : MessageDialog(content, std::string_view()) {}

MessageDialog::MessageDialog(std::string_view content, std::string_view title) : Handle(nullptr)
{
    auto impl = std::make_shared<MessageDialogImpl>();
    impl->content = std::string(content);
    impl->title = std::string(title);
    _impl = std::move(impl);
}

std::string MessageDialog::Content() const
{
    return ImplOf(*this).content;
}

void MessageDialog::Content(std::string_view content)
{
    ImplOf(*this).content = std::string(content);
}

std::string MessageDialog::Title() const
{
    return ImplOf(*this).title;
}

void MessageDialog::Title(std::string_view title)
{
    ImplOf(*this).title = std::string(title);
}

UICommandVector MessageDialog::Commands() const
{
    return ImplOf(*this).commands;
}

// Each call makes a window and a Showing of its own. The data and the unrealize handler are in
// place before the window is presented, so no way of closing it can miss them.
foundation::IAsyncOperation<IUICommand> MessageDialog::ShowAsync()
{
    auto const& impl = ImplOf(*this);
    auto showing = std::make_shared<Showing>();
    for (uint32_t i = 0; i < impl.commands.Size(); ++i)
        showing->commands.push_back(impl.commands.GetAt(i));
    // Added to the copy, so the dialog's own command list stays empty.
    if (showing->commands.empty())
        showing->commands.push_back(UICommand(DismissLabel));

    GtkWidget* window = BuildWindow(impl, showing->commands);
    // The window owns this heap copy of the shared pointer, and GObject calls the lambda to delete
    // it when the window is finalized. It keeps the Showing alive after this function returns.
    g_object_set_data_full(G_OBJECT(window), ShowingKey, new std::shared_ptr<Showing>(showing),
                           [](gpointer held) { delete static_cast<std::shared_ptr<Showing>*>(held); });
    g_signal_connect(window, "unrealize", G_CALLBACK(OnUnrealized), nullptr);
    gtk_window_present(GTK_WINDOW(window));
    return showing->completion.Operation();
}

} // namespace platform::popups

// Instantiated here, where MessageDialogImpl is a complete type; the header declares it extern for
// everyone else.
template class platform::foundation::Handle<platform::popups::MessageDialogImpl>;
