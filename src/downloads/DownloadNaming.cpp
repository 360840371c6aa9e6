#include "downloads/DownloadNaming.h"

#include "platform/foundation/UnicodeCharacters.h"
#include "platform/foundation/Uri.h"
#include "platform/foundation/Utf8.h"

namespace QuorviBrowser {
namespace {

using platform::foundation::CutUtf8;
using platform::foundation::UnicodeCharacters;
using platform::foundation::UnicodeGeneralCategory;
using platform::foundation::Utf8CharacterAt;
using platform::foundation::Utf8CharacterBefore;

constexpr char fallbackName[] = "file_downloaded";

// The name as UTF-8 text, each byte that is not part of a valid sequence
// written as its escape.
std::string EscapeInvalidBytes(std::string_view name)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        if (auto character = Utf8CharacterAt(name, at)) {
            text.append(name.substr(at, character->length));
            at += character->length;
            continue;
        }
        auto byte = static_cast<unsigned char>(name[at++]);
        text += '%';
        text += hex[byte >> 4];
        text += hex[byte & 0xF];
    }
    return text;
}

bool IsTrimmed(char32_t c)
{
    return c == '.' || UnicodeCharacters::IsWhitespace(c);
}

// Leading and trailing white space and dots removed; `text` is valid UTF-8.
std::string_view Trim(std::string_view text)
{
    while (auto first = Utf8CharacterAt(text, 0)) {
        if (!IsTrimmed(first->value))
            break;
        text.remove_prefix(first->length);
    }
    while (auto last = Utf8CharacterBefore(text, text.size())) {
        if (!IsTrimmed(last->value))
            break;
        text.remove_suffix(last->length);
    }
    return text;
}

// A character that would make the name hard to read for what it is, or
// name something other than a file in the folder.
bool IsReplaced(char32_t c)
{
    if (c == '/' || c == '\\')
        return true;
    switch (UnicodeCharacters::GetGeneralCategory(c)) {
    case UnicodeGeneralCategory::Control:
    case UnicodeGeneralCategory::Format:
    case UnicodeGeneralCategory::LineSeparator:
    case UnicodeGeneralCategory::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

std::string ReplaceUnreadable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto character = Utf8CharacterAt(text, at);
        std::size_t length = character ? character->length : 1;
        if (character && IsReplaced(character->value))
            out += '_';
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

// The stem shortened so that stem and extension fit together; an extension
// with no room for a stem beside it is cut as part of the stem.
std::string Shorten(std::string_view name)
{
    if (name.size() <= MaxFileNameBytes)
        return std::string(name);
    std::size_t dot = name.rfind('.');
    std::string_view extension = dot != std::string_view::npos && dot != 0 ? name.substr(dot) : std::string_view();
    if (extension.size() >= MaxFileNameBytes)
        extension = {};
    std::string_view stem = name.substr(0, name.size() - extension.size());
    return std::string(CutUtf8(stem, MaxFileNameBytes - extension.size())) + std::string(extension);
}

} // namespace

std::string SafeFileName(std::string_view name)
{
    std::string text = EscapeInvalidBytes(name);
    std::string safe = ReplaceUnreadable(Trim(text));
    // Shortening can leave a dot or a space at an end.
    safe = std::string(Trim(Shorten(safe)));
    return safe.empty() ? fallbackName : safe;
}

std::string FileNameForDownload(std::string_view absoluteUri, std::string_view pageGivenName)
{
    std::string scheme = platform::foundation::Uri(absoluteUri).SchemeName();
    bool namesNothing = scheme == "blob" || scheme == "data";
    if (namesNothing && !pageGivenName.empty())
        return SafeFileName(pageGivenName);
    return FileNameFromAddress(absoluteUri);
}

std::string FileNameFromAddress(std::string_view absoluteUri)
{
    platform::foundation::Uri url(absoluteUri);
    std::string decodedPath = platform::foundation::Uri::UnescapeComponent(url.Path());
    std::string_view localPath = decodedPath.empty() ? std::string_view("/") : std::string_view(decodedPath);
    std::size_t separator = localPath.find_last_of("/\\");
    std::string_view name = separator == std::string_view::npos ? localPath : localPath.substr(separator + 1);
    return SafeFileName(name);
}

} // namespace QuorviBrowser
