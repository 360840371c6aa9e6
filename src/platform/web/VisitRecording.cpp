/*
 * Filters completed navigations down to those worth remembering and passes their display address
 * and title to the browser's records.
 */
#include "platform/web/VisitRecording.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/UriDisplayForm.h"
#include "platform/records/RecordsStore.h"

#include <glib.h>

namespace platform::web {

std::optional<std::string> RememberedAddress(CompletedNavigation const& navigation)
{
    if (!navigation.loaded || navigation.answersPost || navigation.browserPage || navigation.uri.empty())
        return std::nullopt;
    // Copied because a string view need not end in a zero byte, which the scheme parser relies on.
    std::string uri(navigation.uri);
    foundation::GCharPtr scheme(g_uri_parse_scheme(uri.c_str()));
    if (!scheme)
        return std::nullopt;
    // Schemes are compared without regard to case, so "HTTPS" counts as https.
    if (g_ascii_strcasecmp(scheme.get(), "http") != 0 && g_ascii_strcasecmp(scheme.get(), "https") != 0 &&
        g_ascii_strcasecmp(scheme.get(), "file") != 0)
        return std::nullopt;
    // This too may give nothing, and then no visit is recorded.
    return foundation::UriDisplayForm(uri);
}

void VisitRecording::Completed(CompletedNavigation const& navigation, std::string const& title)
{
    if (std::optional<std::string> address = RememberedAddress(navigation))
        records::Store::Browser().RecordVisit(std::move(*address), title);
}

} // namespace platform::web
