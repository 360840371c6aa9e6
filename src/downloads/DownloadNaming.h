#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace QuorviBrowser {

// The longest name, in bytes, that the file systems a Downloads folder
// lives on allow.
constexpr std::size_t MaxFileNameBytes = 255;

// The name a download is saved under: the last segment of the address's
// decoded path ('/' and '\' both separate), in its safe form. Query and
// fragment never reach the name.
std::string FileNameFromAddress(std::string_view absoluteUri);

// The name a download is saved under, given the name the page gave it: an
// address that carries no name of its own (blob:, data:, made by the page
// itself) takes the page's name, in its safe form, when the page gave one;
// every other address is named from itself, as FileNameFromAddress does.
std::string FileNameForDownload(std::string_view absoluteUri, std::string_view pageGivenName);

// A name that can be created in a folder and read by a person as it is:
// bytes that are not UTF-8 are spelled as %XX escapes; leading and trailing
// white space and dots go; control, bidirectional and other format
// characters, line and paragraph separators and the separators '/' and '\'
// each become '_'; a name longer than MaxFileNameBytes is shortened, keeping
// its extension; and an empty result is "file_downloaded".
std::string SafeFileName(std::string_view name);

} // namespace QuorviBrowser
