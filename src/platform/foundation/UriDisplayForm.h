#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The form of an absolute URI that is shown to people: scheme and host in
// lower case, a default port left out, an empty path shown as "/", and
// percent-escapes decoded where that gives readable UTF-8 text, except the
// escapes of '#', '?' and '%' (which would change the address) and of control
// characters. Gives nothing for text that is not an absolute URI.
std::optional<std::string> UriDisplayForm(std::string_view absoluteUri);

// Decodes the percent-escapes of `text` that form valid UTF-8, leaving the
// escapes of '#', '?', '%' and control characters, and invalid bytes, as they are.
std::string DecodeEscapesForReading(std::string_view text);

} // namespace platform::foundation
