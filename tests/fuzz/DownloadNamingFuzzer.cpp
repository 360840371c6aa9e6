// Name derivation from any address, and the safe form of any bytes. Besides
// not crashing: a name is valid UTF-8 of at most MaxFileNameBytes bytes,
// holds no separator, control, bidirectional or other format character nor
// a line or paragraph separator, neither starts nor ends with white space or
// a dot (so it is never "", "." or ".."), and is its own safe form.

#include "FuzzChecks.h"

#include "downloads/DownloadNaming.h"
#include "platform/foundation/Errors.h"

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using QuorviBrowser::FileNameForDownload;
using QuorviBrowser::FileNameFromAddress;
using QuorviBrowser::MaxFileNameBytes;
using QuorviBrowser::SafeFileName;

bool MayNotStandInAName(gunichar c)
{
    if (c == '/' || c == '\\')
        return true;
    // Bidirectional controls, named one by one: they must go whatever the
    // character tables say.
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    switch (g_unichar_type(c)) {
    case G_UNICODE_CONTROL:
    case G_UNICODE_FORMAT:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
        return true;
    default:
        return false;
    }
}

bool MayNotEndAName(gunichar c)
{
    return c == '.' || g_unichar_isspace(c) || c == 0x0B || c == 0x85 || g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR;
}

void CheckName(std::string const& name)
{
    FUZZ_CHECK(!name.empty() && name != "." && name != "..", "a name is never \"\", \".\" or \"..\"");
    FUZZ_CHECK(name.size() <= MaxFileNameBytes, "a name fits the file system");
    FUZZ_CHECK(g_utf8_validate(name.data(), gssize(name.size()), nullptr), "a name is valid UTF-8");
    for (char const* p = name.c_str(); p < name.c_str() + name.size(); p = g_utf8_next_char(p))
        FUZZ_CHECK(!MayNotStandInAName(g_utf8_get_char(p)), "a name holds no separator, control or format character");
    FUZZ_CHECK(!MayNotEndAName(g_utf8_get_char(name.c_str())), "a name starts with neither white space nor a dot");
    FUZZ_CHECK(!MayNotEndAName(g_utf8_get_char(g_utf8_find_prev_char(name.c_str(), name.c_str() + name.size()))),
               "a name ends with neither white space nor a dot");
    FUZZ_CHECK(SafeFileName(name) == name, "a name is its own safe form");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<char const*>(data), size);

    CheckName(SafeFileName(bytes));
    // A name a page gave what it made itself.
    CheckName(FileNameForDownload("blob:https://s.test/9f1c", bytes));
    CheckName(FileNameForDownload("data:,x", bytes));

    for (std::string address : {std::string(bytes), "https://s.test/" + std::string(bytes)}) {
        try {
            CheckName(FileNameFromAddress(address));
            CheckName(FileNameForDownload(address, bytes));
        } catch (platform::foundation::InvalidArgumentError const&) {
            // Not an absolute address: the run never gets that far.
        }
    }
    return 0;
}
