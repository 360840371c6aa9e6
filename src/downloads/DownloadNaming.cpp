#include "downloads/DownloadNaming.h"

#include "platform/foundation/Uri.h"

namespace QuorviBrowser {

std::string FileNameFromAddress(std::string_view absoluteUri)
{
    platform::foundation::Uri url(absoluteUri);
    std::string localPath = platform::foundation::Uri::UnescapeComponent(url.Path());
    if (localPath.empty())
        localPath = "/";
    std::size_t separator = localPath.find_last_of("/\\");
    std::string name = separator == std::string::npos ? localPath : localPath.substr(separator + 1);
    return name.empty() ? "file_downloaded" : name;
}

} // namespace QuorviBrowser
