/*
 * Checks proposed file names and makes numbered alternatives, working on strings alone, with
 * lengths counted in bytes. CheckFileName stops at the first broken rule and throws through
 * RefuseFileName, which makes the name printable for the message. NumberedFileName checks nothing
 * itself.
 */
#include "platform/storage/FileNames.h"

#include "platform/foundation/Errors.h"
#include "platform/foundation/Utf8.h"

#include <glib.h>

#include <cstdio>

namespace platform::storage::detail {
namespace {

using foundation::CutUtf8;

// The name as it can be printed in a message: control characters (and all
// bytes of a name that is not UTF-8) spelled out, a very long one abbreviated.
std::string Printable(std::string_view name)
{
    constexpr std::size_t shown = 80;
    bool abbreviated = name.size() > shown;
    // Judged on the whole name, before the cut below.
    bool utf8 = g_utf8_validate(name.data(), gssize(name.size()), nullptr);
    name = CutUtf8(name, shown);
    std::string text;
    for (unsigned char c : name) {
        // A tab, for example, is printed as \x09.
        if (c < 0x20 || c == 0x7F || (!utf8 && c >= 0x80)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else {
            text += char(c);
        }
    }
    if (abbreviated)
        text += "…";
    return text;
}

} // namespace

void RefuseFileName(std::string_view name, std::string const& reason)
{
    throw foundation::InvalidArgumentError("Имя «" + Printable(name) + "» не годится для файла: " + reason);
}

void CheckFileName(std::string_view name, std::size_t nameMax)
{
    if (name.empty())
        RefuseFileName(name, "имя пустое.");
    if (name == "." || name == "..")
        RefuseFileName(name, "оно обозначает папку, а не файл.");
    for (unsigned char c : name) {
        // Comparing single bytes is enough: in UTF-8 the bytes of a multi-byte character are 0x80
        // or above and cannot match these. A backslash is refused as well as a slash.
        if (c == '/' || c == '\\')
            RefuseFileName(name, std::string("имя файла не может содержать «") + char(c) + "».");
        if (c < 0x20 || c == 0x7F)
            RefuseFileName(name, "имя файла не может содержать управляющие символы.");
    }
    if (!g_utf8_validate(name.data(), gssize(name.size()), nullptr))
        RefuseFileName(name, "это не текст в кодировке UTF-8.");
    // A name of exactly nameMax bytes passes.
    if (name.size() > nameMax)
        RefuseFileName(name, "в нём " + std::to_string(name.size()) + " байт, а файловая система допускает не больше " +
                                 std::to_string(nameMax) + ".");
}

std::string NumberedFileName(std::string_view name, unsigned n, std::size_t nameMax)
{
    // For n = 2, "a.tar.gz" gives "a.tar (2).gz" and ".profile" gives ".profile (2)".
    std::size_t dot = name.rfind('.');
    bool hasExtension = dot != std::string_view::npos && dot != 0;
    std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    std::string_view extension = hasExtension ? name.substr(dot) : std::string_view();
    std::string suffix = " (" + std::to_string(n) + ")";

    // An extension too long to keep a stem beside it is treated as part of the stem.
    if (suffix.size() + extension.size() >= nameMax) {
        // With nameMax 10 and n = 2, "a.extension" has a suffix of 4 bytes and an extension of 10.
        // The whole name becomes the stem, is cut to 6 bytes and gives "a.exte (2)".
        stem = name;
        extension = {};
    }
    // Compared before subtracting, as the unsigned difference would wrap. With nameMax 255, " (2)"
    // and ".zip" leave 255 - 4 - 4 = 247 bytes for the stem.
    std::size_t room = nameMax > suffix.size() + extension.size() ? nameMax - suffix.size() - extension.size() : 0;
    return std::string(CutUtf8(stem, room)) + suffix + std::string(extension);
}

} // namespace platform::storage::detail
