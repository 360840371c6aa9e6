#pragma once

// What the browser's own page says when the main frame of a view fails to
// load.

#include "platform/web/BrowserPage.h"

#include <optional>
#include <string>

typedef struct _GError GError;

namespace platform::web {

// The page for a load of `address` that failed with `error`: the address and
// the reason in Russian, and for a certificate nobody can trust what that
// means. Nothing for a load that was given up for another: replaced by a new
// navigation, stopped by the user, or turned into a download.
std::optional<BrowserPage> LoadErrorPage(std::string const& address, GError const* error);

} // namespace platform::web
