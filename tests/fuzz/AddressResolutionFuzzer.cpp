// Typed text, any bytes, through trimming and resolution to the address
// that would be loaded. What comes out is nothing, an http or https
// address, or a search on the configured host.

#include "FuzzChecks.h"

#include "platform/foundation/Uri.h"
#include "tabs/AddressResolution.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view searchHost = "search.test";
// Has to name the same host as searchHost, which is what the resolver is given.
constexpr std::string_view searchPrefix = "https://search.test/search?q=";

// Judges one byte at a time: '%' passes by itself, and the hex digits after it pass as letters and
// digits. A raw space, '&' or '+' is refused.
bool IsUnreservedOrEscape(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    using QuorviBrowser::AddressFromTypedText;
    using QuorviBrowser::TrimWhiteSpace;

    std::string_view typed(reinterpret_cast<char const*>(data), size);
    std::string text = TrimWhiteSpace(typed);
    // The trimmed text must occur in the input as one unbroken piece; an empty result is found at
    // 0 and passes.
    FUZZ_CHECK(typed.find(text) != std::string_view::npos, "trimming only removes");
    FUZZ_CHECK(TrimWhiteSpace(text) == text, "trimming twice changes nothing");
    if (text.empty())
        return 0;

    std::string address = AddressFromTypedText(text, searchHost);
    // The rule restated independently of the resolver: "cats" and "a.b c" are searches,
    // "example.com" is an address.
    bool isSearch = text.find('.') == std::string::npos || text.find(' ') != std::string::npos;
    if (isSearch) {
        // Comes before the substr below, which would throw on an address shorter than the prefix.
        FUZZ_CHECK(address.starts_with(searchPrefix), "a search goes to the search host");
        for (char c : address.substr(searchPrefix.size()))
            FUZZ_CHECK(IsUnreservedOrEscape(c), "search words are percent-encoded");
    } else {
        FUZZ_CHECK(address == text || address == "https://" + text,
                   "an address is the text, or the text behind https://");
    }

    // FUZZ_CHECK aborts and does not throw, so the catch below cannot hide a broken invariant. It
    // takes only the refusal by Uri; another exception type would end the run.
    try {
        platform::foundation::Uri uri(address);
        std::string scheme = uri.SchemeName();
        FUZZ_CHECK(scheme == "https" || scheme == "http", "only http and https addresses are loaded");
        FUZZ_CHECK(!uri.Host().empty(), "a loaded address names a host");
        if (isSearch)
            FUZZ_CHECK(uri.Host() == searchHost && uri.Path() == "/search", "a search is loaded from the search host");
    } catch (platform::foundation::InvalidArgumentError const&) {
        // Nothing is loaded.
    }
    return 0;
}
