#pragma once

#include <string>
#include <string_view>

namespace QuorviBrowser {

// The name a download is saved under: the last segment of the address's
// decoded path ('/' and '\' both separate), or "file_downloaded" when that
// is empty. Query and fragment never reach the name.
std::string FileNameFromAddress(std::string_view absoluteUri);

} // namespace QuorviBrowser
