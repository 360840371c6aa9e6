/*
 * Keeps one current window in a static pointer, makes it on demand and gives its GTK window a
 * title, icon, size, commands and close handling. Window handles share the same WindowImpl, which
 * holds both the GTK window and the element shown in it. Close() empties the window and forgets it
 * as the current one; the GTK window itself is destroyed with the WindowImpl, when the last handle
 * to it is gone.
 */
#include "platform/ui/Window.h"

#include "platform/PackageIdentity.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/CurrentWindow.h"
#include "platform/ui/FrameworkElementImpl.h"
#include "platform/ui/WindowCloseRequests.h"
#include "platform/ui/WindowState.h"

#include <optional>
#include <string>
#include <utility>

namespace platform::ui {
namespace {

// The application's icon is inside the program as well as in the icon theme,
// so the window finds it wherever the program was installed.
void UseOwnIcons()
{
    static bool added = false;
    // exchange sets the flag as it reads it, so the path is added to the display's theme once,
    // however many windows are made.
    if (std::exchange(added, true))
        return;
    std::string path = std::string(package::ResourceBase) + "/icons";
    gtk_icon_theme_add_resource_path(gtk_icon_theme_get_for_display(gdk_display_get_default()), path.c_str());
}

} // namespace

struct WindowImpl final : foundation::ObjectImpl {
    static constexpr char const* HandleName = "window";
    WindowImpl()
    {
        GtkApplication* application = detail::RunningGtkApplication();
        GtkWidget* created = application ? gtk_application_window_new(application) : gtk_window_new();
        // GTK drops its own reference when a toplevel is destroyed; this one keeps the pointer
        // valid after the user closes the window.
        window = foundation::GObjectPtr<GtkWindow>::Ref(GTK_WINDOW(created));
        gtk_window_set_title(window.get(), package::DisplayName);
        // Has to come before WindowState is made, which replaces this size with the kept one if
        // there is any.
        gtk_window_set_default_size(window.get(), 1200, 800);
        // The application's window keeps its size between runs.
        if (application) {
            state.emplace(window.get(), detail::KeptWindowFile());
            // FALSE lets the close go on; the handler is here just to save first.
            g_signal_connect_swapped(window.get(), "close-request", G_CALLBACK(+[](WindowImpl* self) -> gboolean {
                                         self->state->Save();
                                         return FALSE;
                                     }),
                                     this);
        }
        UseOwnIcons();
        gtk_window_set_icon_name(window.get(), package::Id);
        CloseDialogsOnCloseRequest(window.get());
        detail::InstallCommands(window.get());
    }
    ~WindowImpl() override
    {
        // The close-request handler uses state, so it is disconnected before state goes.
        // WindowState in turn is dropped before the window is destroyed, so it does not follow the
        // changes that brings.
        g_signal_handlers_disconnect_by_data(window.get(), this);
        state.reset();
        gtk_window_destroy(window.get());
    }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Window"; }

    foundation::GObjectPtr<GtkWindow> window;
    std::optional<detail::WindowState> state;
    foundation::Object content;
};

namespace {

std::shared_ptr<WindowImpl>& CurrentImpl()
{
    static std::shared_ptr<WindowImpl> current;
    return current;
}

} // namespace

GtkWindow* detail::CurrentGtkWindow()
{
    // Unlike Window::Current(), this makes no window: it gives null when there is none.
    return CurrentImpl() ? CurrentImpl()->window.get() : nullptr;
}

Window Window::Current()
{
    if (!CurrentImpl())
        CurrentImpl() = std::make_shared<WindowImpl>();
    return Window(CurrentImpl());
}

foundation::Object Window::Content() const
{
    return ImplOf(*this).content;
}

void Window::Content(FrameworkElement const& content) const
{
    auto& impl = ImplOf(*this);
    // A null content empties the window. The previous element is released only after its widget
    // has been replaced.
    gtk_window_set_child(impl.window.get(),
                         content ? static_cast<FrameworkElementImpl&>(*content.Impl()).Widget() : nullptr);
    impl.content = content;
}

void Window::Activate() const
{
    gtk_window_present(ImplOf(*this).window.get());
}

void Window::Close() const
{
    auto& impl = ImplOf(*this);
    if (impl.state)
        impl.state->Save();
    gtk_window_set_child(impl.window.get(), nullptr);
    impl.content = nullptr;
    // After an earlier Close(), an old handle may refer to a window that is no longer current; the
    // comparison keeps it from dropping the newer one.
    if (CurrentImpl().get() == &impl)
        CurrentImpl().reset();
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::WindowImpl>;
