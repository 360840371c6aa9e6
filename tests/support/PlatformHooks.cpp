/*
 * Reaches through the platform's public objects to the implementation behind them, so tests can
 * read or set state there. The frame and view readers cast what Impl() gives to the concrete type
 * without a check, so the object must have an implementation of that type. Certificate exceptions,
 * the application and the idle time are set for the whole process, and so carry over from one test
 * to the next.
 */
#include "support/PlatformHooks.h"

#include "platform/PackageIdentity.h"
#include "platform/engine/NetworkSession.h"
#include "platform/foundation/GObjectPtr.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/FrameImpl.h"
#include "platform/ui/WebViewImpl.h"
#include "platform/web/PageUnload.h"

#include <webkit/webkit.h>

namespace platform::ui::detail {

// Gives HasPendingDeferrals its way to the operation's counter, read afresh through the pointer at
// each call.
struct SuspendingOperationAccess {
    static int Pending(SuspendingOperation const& operation) { return *operation._pending; }
};

} // namespace platform::ui::detail

namespace quorvi::test {

void TrustCertificateForHost(GTlsCertificate* certificate, std::string const& host)
{
    webkit_network_session_allow_tls_certificate_for_host(platform::engine::SharedNetworkSession(), certificate,
                                                          host.c_str());
}

void UseRegisteredApplication()
{
    // Made on the first call and held by the static until the process exits, so the pointer handed
    // over below stays valid. Later calls pass the same application again.
    static auto const application = [] {
        auto registered = platform::foundation::GObjectPtr<GtkApplication>::Adopt(
            gtk_application_new(platform::package::Id, G_APPLICATION_NON_UNIQUE));
        GError* error = nullptr;
        if (!g_application_register(G_APPLICATION(registered.get()), nullptr, &error)) {
            // g_error ends the process, so an unregistered application is never returned.
            g_error("The tests' application could not be registered: %s", error->message);
        }
        return registered;
    }();
    platform::ui::detail::UseGtkApplication(application.get());
}

std::string LastNavigationParameter(platform::ui::Frame const& frame)
{
    return static_cast<platform::ui::FrameImpl&>(*frame.Impl()).parameter;
}

std::size_t NavigationFailedListenerCount(platform::ui::Frame const& frame)
{
    return static_cast<platform::ui::FrameImpl&>(*frame.Impl()).navigationFailed.Count();
}

bool HasPendingDeferrals(platform::ui::SuspendingOperation const& operation)
{
    return platform::ui::detail::SuspendingOperationAccess::Pending(operation) > 0;
}

std::chrono::milliseconds IdleTabTime()
{
    return platform::web::IdleTabTime();
}

void SetIdleTabTime(std::chrono::milliseconds time)
{
    // Applies to no single view: a test that changes it should first keep what IdleTabTime gives
    // and put that back at its end.
    platform::web::SetIdleTabTime(time);
}

bool IsUnloaded(platform::ui::WebView const& view)
{
    return static_cast<platform::ui::WebViewImpl&>(*view.Impl()).Tab().Unload().Unloaded();
}

int TimesKeptLoaded(platform::ui::WebView const& view)
{
    return static_cast<platform::ui::WebViewImpl&>(*view.Impl()).Tab().Unload().TimesKept();
}

} // namespace quorvi::test
