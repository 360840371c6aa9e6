/*
 * Runs the application from start to end around a GtkApplication, and keeps the process-wide
 * pointers to it and to the application object. Start connects the handlers and then blocks in the
 * main loop: startup calls the callback that constructs the object, OnConstructed makes that
 * object current, activate hands it each launch, and shutdown raises Suspending before closing the
 * window. Once the loop returns, the signal sources go first, then the records store is finished,
 * and last the two pointers are cleared.
 */
#include "platform/ui/Application.h"

#include "platform/PackageIdentity.h"
#include "platform/engine/NetworkProtocol.h"
#include "platform/engine/Renderer.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/foundation/HandleMembers.h"
#include "platform/foundation/LargeAllocations.h"
#include "platform/records/RecordsStore.h"
#include "platform/transfer/StagingFolder.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/CurrentWindow.h"
#include "platform/ui/Window.h"

#include <glib-unix.h>

#include <csignal>

namespace platform::ui {
namespace {

// An owning pointer: it keeps the application object alive until Start resets it.
std::shared_ptr<ApplicationBase>& CurrentApplication()
{
    static std::shared_ptr<ApplicationBase> current;
    return current;
}

// A borrowed pointer: the reference belongs to the holder in Start, which clears this before it
// returns.
GtkApplication*& RunningApplication()
{
    static GtkApplication* running = nullptr;
    return running;
}

} // namespace

GtkApplication* detail::RunningGtkApplication()
{
    return RunningApplication();
}

void detail::UseGtkApplication(GtkApplication* application)
{
    RunningApplication() = application;
}

void SuspendingDeferral::Complete()
{
    // Completing the same deferral again changes nothing: with two taken the count is 2, and
    // completing one of them twice leaves 1.
    if (!std::exchange(_completed, true))
        --*_pending;
}

SuspendingDeferral SuspendingOperation::GetDeferral() const
{
    // The count sits behind a shared pointer because the event arguments hand out the operation by
    // value: each copy has to count into the same number.
    ++*_pending;
    return SuspendingDeferral(_pending);
}

ApplicationBase::~ApplicationBase() = default;

void ApplicationBase::OnConstructed()
{
    // shared_from_this needs a shared_ptr that already owns the object, so this can't be done in
    // the constructor.
    CurrentApplication() = std::static_pointer_cast<ApplicationBase>(shared_from_this());
}

void ApplicationBase::OnLaunched(LaunchActivatedEventArgs const&) {}

foundation::event_token ApplicationBase::Suspending(SuspendingEventHandler const& handler)
{
    return _suspending.Add(handler);
}

void ApplicationBase::RaiseSuspending()
{
    _suspending.Raise(foundation::Object(shared_from_this()), SuspendingEventArgs{});
}

Application Application::Current()
{
    return Application(CurrentApplication());
}

void Application::Start(ApplicationInitializationCallback const& callback)
{
    foundation::GiveLargeAllocationsBackWhenFreed();
    engine::detail::ChooseRenderer();
    engine::KeepNetworkOnHttp1WhereNeeded();
    // The name assistive technology announces for the application and for
    // its windows that have no title of their own.
    g_set_application_name(package::DisplayName);
    auto application =
        foundation::GObjectPtr<GtkApplication>::Adopt(gtk_application_new(package::Id, G_APPLICATION_DEFAULT_FLAGS));
    RunningApplication() = application.get();

    // Lives in Start's frame and is passed to the handlers by address, which holds because the
    // loop runs inside Start.
    struct Launches {
        ApplicationInitializationCallback const& construct;
        bool running = false;
    } launches{callback};

    g_signal_connect(application.get(), "startup", G_CALLBACK(+[](GApplication*, gpointer data) {
                         // GApplication emits startup once, in the first process only and ahead of
                         // the first activate, so the object is constructed before a launch looks
                         // for it. The sweep runs on a worker; a folder made and locked meanwhile
                         // is left alone.
                         transfer::detail::RemoveAbandonedStagingFolders(transfer::detail::StagingParent());
                         static_cast<Launches*>(data)->construct(ApplicationInitializationCallbackParams{});
                     }),
                     &launches);
    // Each activation is a launch; a second start of the program reaches the
    // first process here and finds the window already running.
    g_signal_connect(application.get(), "activate", G_CALLBACK(+[](GApplication*, gpointer data) {
                         auto* state = static_cast<Launches*>(data);
                         // Read before the flag is set: the first activation reports NotRunning,
                         // later ones Running.
                         auto previous = state->running ? ApplicationExecutionState::Running
                                                        : ApplicationExecutionState::NotRunning;
                         state->running = true;
                         if (auto& app = CurrentApplication()) {
                             // An exception must not unwind through GLib's C frames, so it ends
                             // here and is reported.
                             try {
                                 app->OnLaunched(LaunchActivatedEventArgs("", false, previous));
                             } catch (...) {
                                 foundation::ReportUnhandledError(std::current_exception());
                             }
                         }
                     }),
                     &launches);
    // Subscribers to Suspending run first, while the window has not yet been closed.
    g_signal_connect(application.get(), "shutdown", G_CALLBACK(+[](GApplication*, gpointer) {
                         if (auto& app = CurrentApplication())
                             app->RaiseSuspending();
                         if (detail::CurrentGtkWindow())
                             Window::Current().Close();
                     }),
                     nullptr);

    // The session ending (SIGTERM) or Ctrl+C ends the application the
    // orderly way, through suspension and shutdown.
    auto quit = +[](gpointer app) -> gboolean {
        // GLib calls this from the main loop, not inside the signal handler, so ordinary calls are
        // allowed here.
        g_application_quit(G_APPLICATION(app));
        // Keeps the source installed, so that the ids are still valid for g_source_remove after
        // the loop.
        return G_SOURCE_CONTINUE;
    };
    guint terminate = g_unix_signal_add(SIGTERM, quit, application.get());
    guint interrupt = g_unix_signal_add(SIGINT, quit, application.get());

    g_application_run(G_APPLICATION(application.get()), 0, nullptr);

    // The sources hold a bare pointer to the application, so they go before its holder does.
    g_source_remove(terminate);
    g_source_remove(interrupt);
    // What the window wrote as it closed (its tabs, the last visits).
    records::Store::FinishBrowser();

    CurrentApplication().reset();
    RunningApplication() = nullptr;
}

} // namespace platform::ui

// The header declares this instantiation extern; the members are generated here, once for the
// program.
template class platform::foundation::Handle<platform::ui::ApplicationBase>;
