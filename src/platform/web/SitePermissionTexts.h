#pragma once

// The words of a site's permission requests: the kinds the browser asks
// about, as the records keep them, and their Russian texts.

#include <string>
#include <vector>

namespace platform::web {

namespace permission {
inline constexpr char camera[] = "camera";
inline constexpr char microphone[] = "microphone";
inline constexpr char screen[] = "screen";
inline constexpr char location[] = "location";
inline constexpr char notifications[] = "notifications";
} // namespace permission

// "Сайт example.org просит доступ к камере и микрофону": `site` is the
// display host, `kinds` of one request in the order above.
std::string PermissionQuestionText(std::string const& site, std::vector<std::string> const& kinds);

// A kind as the permissions page names it ("Камера"); an unknown one as it is.
std::string PermissionKindName(std::string const& kind);

} // namespace platform::web
