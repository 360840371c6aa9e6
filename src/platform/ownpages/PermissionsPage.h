#pragma once

// The permissions the person answered, as a page of the browser's own
// (reached from the history page): each site with the kinds it asked for,
// allowed or refused, and a link that withdraws an answer, so that the
// site is asked again. No script: withdrawing is a link to the page's own
// address, which acts only with the run's key.

#include "platform/records/PermissionQueries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ownpages {

inline constexpr char permissionsPageAddress[] = "quorvi-page://permissions/";

// What an address of the permissions page asks for.
struct PermissionsRequest {
    enum class Act { List, Withdraw } act = Act::List;
    std::string site;
    std::string kind;
    std::string key;
};
std::optional<PermissionsRequest> ReadPermissionsRequest(std::string_view uri);

// The page, as a complete HTML document: every text escaped, no script.
std::string PermissionsPageHtml(std::vector<records::SitePermission> const& permissions, std::string const& key);

} // namespace platform::ownpages
