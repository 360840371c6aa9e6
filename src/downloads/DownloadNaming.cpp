#include "downloads/DownloadNaming.h"

#include "platform/foundation/Uri.h"

namespace QuorviBrowser {

std::string FileNameFromAddress(std::string_view absoluteUri)
{
    platform::foundation::Uri url(absoluteUri);
    std::string decodedPath = platform::foundation::Uri::UnescapeComponent(url.Path());
    std::string_view localPath = decodedPath.empty() ? std::string_view("/") : std::string_view(decodedPath);
    std::size_t separator = localPath.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? localPath : localPath.substr(separator + 1);
    return name.empty() ? "file_downloaded" : std::string(name);
}

} // namespace QuorviBrowser
