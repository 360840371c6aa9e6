#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Handle.h"
#include "platform/foundation/Uri.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

enum class ApplicationExecutionState : int32_t {
    NotRunning = 0,
    Running = 1,
    Suspended = 2,
    Terminated = 3,
    ClosedByUser = 4
};

class LaunchActivatedEventArgs {
public:
    LaunchActivatedEventArgs(std::string arguments, bool prelaunchActivated,
                             ApplicationExecutionState previousExecutionState)
        : _arguments(std::move(arguments)), _prelaunchActivated(prelaunchActivated),
          _previousExecutionState(previousExecutionState)
    {
    }
    std::string Arguments() const { return _arguments; }
    bool PrelaunchActivated() const noexcept { return _prelaunchActivated; }
    ApplicationExecutionState PreviousExecutionState() const noexcept { return _previousExecutionState; }

private:
    std::string _arguments;
    bool _prelaunchActivated;
    ApplicationExecutionState _previousExecutionState;
};

// Suspension waits for every deferral taken from the operation.
class SuspendingDeferral {
public:
    explicit SuspendingDeferral(std::shared_ptr<int> pending) : _pending(std::move(pending)) {}
    void Complete();

private:
    std::shared_ptr<int> _pending;
    bool _completed = false;
};

namespace detail {

struct SuspendingOperationAccess;
}

class SuspendingOperation {
public:
    SuspendingDeferral GetDeferral() const;

private:
    friend struct detail::SuspendingOperationAccess;
    std::shared_ptr<int> _pending = std::make_shared<int>(0);
};

class SuspendingEventArgs {
public:
    ui::SuspendingOperation SuspendingOperation() const { return _operation; }

private:
    ui::SuspendingOperation _operation;
};

using SuspendingEventHandler = foundation::Delegate<foundation::Object const&, SuspendingEventArgs const&>;

struct ApplicationInitializationCallbackParams {};
using ApplicationInitializationCallback = std::function<void(ApplicationInitializationCallbackParams const&)>;

// The base part of the application class, which derives from it. The
// platform holds the application object from its construction on.
class ApplicationBase : public foundation::ObjectImpl {
public:
    ~ApplicationBase() override;
    static constexpr char const* HandleName = "application";
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Application"; }
    void OnConstructed() override;

    virtual void OnLaunched(LaunchActivatedEventArgs const& e);
    foundation::event_token Suspending(SuspendingEventHandler const& handler);

    // The platform's side: suspension (the desktop session or the
    // application ending), raised to the subscribers.
    void RaiseSuspending();

private:
    foundation::Event<foundation::Object const&, SuspendingEventArgs const&> _suspending;
};

class Application : public foundation::Handle<ApplicationBase> {
public:
    using Handle::Handle;

    // Runs the application loop: `callback` constructs the application
    // object; every launch of the program (also a second start while this
    // one runs) reaches its OnLaunched. Returns when the application ends.
    static void Start(ApplicationInitializationCallback const& callback);
    static Application Current();

    // Builds `component`'s elements from packaged markup ("ms-appx:///…"),
    // calling its IComponentConnector for each element with a connection id.
    static void LoadComponent(foundation::ObjectImpl& component, foundation::Uri const& resourceLocator,
                              ComponentResourceLocation location);
};

} // namespace platform::ui

extern template class platform::foundation::Handle<platform::ui::ApplicationBase>;
