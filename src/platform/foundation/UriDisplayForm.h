#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// The form of an absolute URI that is shown to people: scheme and host in
// lower case, a default port left out, an empty path shown as "/", and the
// escapes of readable characters beyond ASCII decoded, so that Cyrillic words
// show as words. Every escape of an ASCII character stays: decoding one would
// change the address ('%20', '%26', '%2B', '%2F', '%3D', '%23', '%3F', '%25'),
// and none is any easier to read. So do the escapes of characters that could
// disguise the address (controls, bidirectional and other format characters,
// every kind of space) and bytes that are not UTF-8; such characters standing
// raw in the text are escaped. User info (a name, a password) is never
// shown. Sent again, the shown text asks for the same resource, without the
// user info. Gives nothing for text that is not an absolute URI.
std::optional<std::string> UriDisplayForm(std::string_view absoluteUri);

// The decoding above, for any part of a URI; the result is valid UTF-8.
std::string DecodeEscapesForReading(std::string_view text);

} // namespace platform::foundation
