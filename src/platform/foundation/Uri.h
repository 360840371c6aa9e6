#pragma once

#include "platform/foundation/Handle.h"

#include <string>
#include <string_view>

namespace platform::foundation {

struct UriImpl;

// An absolute URI. Construction refuses text that is not one (InvalidArgumentError).
class Uri : public Handle<UriImpl> {
public:
    using Handle::Handle;
    explicit Uri(std::string_view text);

    // The text exactly as it was given.
    std::string RawUri() const;
    // The canonical form for reading: see UriDisplayForm.h.
    std::string ToString() const;

    std::string SchemeName() const;
    std::string Host() const;
    int Port() const;          // -1 when the text names none
    std::string Path() const;  // still percent-encoded
    std::string Query() const; // without '?', still percent-encoded

    // Percent-encoding of everything but the unreserved characters, and its inverse.
    static std::string EscapeComponent(std::string_view text);
    static std::string UnescapeComponent(std::string_view text);

    // Whether `text` begins with the scheme http or https, in any case, and
    // its colon: the addresses a web page is fetched from.
    static bool HasHttpScheme(std::string_view text);
};

} // namespace platform::foundation

extern template class platform::foundation::Handle<platform::foundation::UriImpl>;
