#include "platform/launcher/Launcher.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/StartEnvironment.h"
#include "platform/ownpages/DownloadsPages.h"
#include "platform/storage/StorageFileImpl.h"
#include "platform/ui/CurrentWindow.h"

#include <gtk/gtk.h>

namespace platform::launcher {
namespace {

using foundation::FromUserData;
using foundation::GCharPtr;
using foundation::GErrorOut;
using foundation::GObjectPtr;
using foundation::ToUserData;

// One request to open a file, until an application has started or it is clear none will.
struct Launch {
    foundation::AsyncCompletion<bool> completion;
    GObjectPtr<GFile> file;
    std::string path;
    bool chosen = false; // the picker was answered with an application
};

constexpr char LaunchKey[] = "quorvi-launch";

GObjectPtr<GAppLaunchContext> NewLaunchContext()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return {};
    auto context =
        GObjectPtr<GAppLaunchContext>::Adopt(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
    foundation::RestoreStartEnvironment(context.get());
    return context;
}

void OnStarted(GObject* application, GAsyncResult* result, gpointer data)
{
    auto launch = FromUserData<Launch>(data);
    GErrorOut error;
    // A failure to start is the application's: the caller learns only that nothing opened.
    bool started = g_app_info_launch_uris_finish(G_APP_INFO(application), result, error.get());
    launch->completion.Complete(started);
}

void Start(std::shared_ptr<Launch> launch, GAppInfo* application)
{
    GCharPtr uri(g_file_get_uri(launch->file.get()));
    GList uris{uri.get(), nullptr, nullptr};
    auto context = NewLaunchContext();
    g_app_info_launch_uris_async(application, &uris, context.get(), nullptr, &OnStarted, ToUserData(std::move(launch)));
}

// The file's default application, found and started by GIO in one call.
void OnDefaultStarted(GObject*, GAsyncResult* result, gpointer data)
{
    auto launch = FromUserData<Launch>(data);
    GErrorOut error;
    if (g_app_info_launch_default_for_uri_finish(result, error.get()))
        return launch->completion.Complete(true);
    // Reading the file failed: an error. No application for its type
    // (NOT_SUPPORTED), or one that would not start (a spawn error, FAILED),
    // means only that nothing opened.
    GError const* failure = error.error();
    bool unreadable = failure->domain == G_IO_ERROR && failure->code != G_IO_ERROR_NOT_SUPPORTED &&
                      failure->code != G_IO_ERROR_FAILED;
    if (unreadable)
        return launch->completion.Fail(foundation::PlatformError(
            foundation::ErrorCode::Fail, "The file \"" + launch->path + "\" cannot be opened: " + error.Message()));
    launch->completion.Complete(false);
}

std::shared_ptr<Launch> LaunchOf(GtkWidget* dialog)
{
    auto* held = static_cast<std::shared_ptr<Launch>*>(g_object_get_data(G_OBJECT(dialog), LaunchKey));
    return held ? *held : nullptr;
}

// GTK 4.10 deprecates the application chooser for GtkFileLauncher, whose
// choice of an application is the desktop portal's: where no portal runs (a
// bare X session, the tests' Xvfb) it offers none and opens the default. The
// chooser is the picker on every release.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

void OnPickerResponse(GtkDialog* dialog, int response, gpointer)
{
    auto launch = LaunchOf(GTK_WIDGET(dialog));
    GObjectPtr<GAppInfo> application;
    if (response == GTK_RESPONSE_OK)
        application = GObjectPtr<GAppInfo>::Adopt(gtk_app_chooser_get_app_info(GTK_APP_CHOOSER(dialog)));
    launch->chosen = bool(application);
    gtk_window_destroy(GTK_WINDOW(dialog));
    if (application)
        Start(std::move(launch), application.get());
}

// Cancelled, closed, or gone with its parent: destroying a shown window
// unrealizes it at once, whoever still holds a reference to it.
void OnPickerUnrealized(GtkWidget* dialog, gpointer)
{
    auto launch = LaunchOf(dialog);
    if (launch && !launch->chosen)
        launch->completion.Complete(false);
}

void ShowPicker(std::shared_ptr<Launch> launch)
{
    GtkWidget* dialog = gtk_app_chooser_dialog_new(ui::detail::CurrentGtkWindow(),
                                                   GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                                   launch->file.get());
    // The picker usually comes after the default application could not open
    // the file, when the type has no recommended ones: offer every installed
    // application, with the default (if any) first and chosen.
    GtkWidget* list = gtk_app_chooser_dialog_get_widget(GTK_APP_CHOOSER_DIALOG(dialog));
    gtk_app_chooser_widget_set_show_default(GTK_APP_CHOOSER_WIDGET(list), TRUE);
    gtk_app_chooser_widget_set_show_other(GTK_APP_CHOOSER_WIDGET(list), TRUE);
    g_object_set_data_full(G_OBJECT(dialog), LaunchKey, new std::shared_ptr<Launch>(std::move(launch)),
                           [](gpointer held) { delete static_cast<std::shared_ptr<Launch>*>(held); });
    g_signal_connect(dialog, "response", G_CALLBACK(OnPickerResponse), nullptr);
    g_signal_connect(dialog, "unrealize", G_CALLBACK(OnPickerUnrealized), nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
}

G_GNUC_END_IGNORE_DEPRECATIONS

} // namespace

foundation::IAsyncOperation<bool> Launcher::LaunchFileAsync(storage::StorageFile const& file)
{
    return LaunchFileAsync(file, LauncherOptions());
}

foundation::IAsyncOperation<bool> Launcher::LaunchFileAsync(storage::StorageFile const& file,
                                                            LauncherOptions const& options)
{
    if (!options)
        throw foundation::InvalidArgumentError("The launcher options are null.");
    auto launch = std::make_shared<Launch>();
    launch->file = storage::detail::ToGFile(file);
    launch->path = file.Path();
    auto operation = launch->completion.Operation();

    if (options.DisplayApplicationPicker()) {
        ShowPicker(std::move(launch));
    } else {
        GCharPtr uri(g_file_get_uri(launch->file.get()));
        auto context = NewLaunchContext();
        g_app_info_launch_default_for_uri_async(uri.get(), context.get(), nullptr, &OnDefaultStarted,
                                                ToUserData(std::move(launch)));
    }
    return operation;
}

namespace {

// A past download's file or folder, from the downloads page: opened as the
// completion dialog opens a file, by its default application, and reported
// when it cannot be examined or nothing opens it.
foundation::fire_and_forget OpenPastDownload(std::string path, std::function<void(bool)> done)
{
    auto impl = std::make_shared<storage::detail::StorageFileImpl>();
    GCharPtr name(g_path_get_basename(path.c_str()));
    impl->name = name.get();
    impl->path = std::move(path);
    bool opened = false;
    try {
        opened = co_await Launcher::LaunchFileAsync(storage::StorageFile(std::move(impl)));
    } catch (...) {
        opened = false; // the file cannot be examined: nothing opened
    }
    done(opened);
}

// The downloads page (in the web room, below this one) opens through the
// launcher from the start of the run.
[[maybe_unused]] bool const pastDownloadsOpenHere = [] {
    ownpages::OpenPastDownloadsWith(
        [](std::string const& path, std::function<void(bool)> done) { OpenPastDownload(path, std::move(done)); });
    return true;
}();

} // namespace

} // namespace platform::launcher
