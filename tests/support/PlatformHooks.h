#pragma once

// What tests set or read inside the platform layer and the product never
// needs: kept out of the platform's own headers.

#include "platform/ui/Application.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WebView.h"

#include <chrono>
#include <cstddef>
#include <string>

typedef struct _GTlsCertificate GTlsCertificate;

namespace quorvi::test {

// Lets every web view accept `certificate` for `host` although no
// certificate authority vouches for it (the tests' own servers).
void TrustCertificateForHost(GTlsCertificate* certificate, std::string const& host);

// Gives the windows made from now on a registered toolkit application, as
// the program's window has (once per process; it does not own the
// application's name on the bus), so that the browser's keys reach them
// the way they reach the program's.
void UseRegisteredApplication();

// The parameter of the frame's last navigation.
std::string LastNavigationParameter(platform::ui::Frame const& frame);
// How many handlers listen to the frame's NavigationFailed.
std::size_t NavigationFailedListenerCount(platform::ui::Frame const& frame);

// Whether a deferral taken from the operation is still to be completed.
bool HasPendingDeferrals(platform::ui::SuspendingOperation const& operation);

// How long a tab stays out of sight before its page is unloaded.
std::chrono::milliseconds IdleTabTime();
void SetIdleTabTime(std::chrono::milliseconds time);
// Whether the view's page is unloaded, its web process ended; how many
// checks found that it had to stay.
bool IsUnloaded(platform::ui::WebView const& view);
int TimesKeptLoaded(platform::ui::WebView const& view);

} // namespace quorvi::test
