#pragma once

#include "platform/foundation/Object.h"

#include <string>
#include <string_view>

namespace platform::foundation {

// An absolute URI. Construction refuses text that is not one (InvalidArgumentError).
class Uri : public Object {
public:
    Uri(std::nullptr_t) {}
    explicit Uri(std::string_view text);
    explicit Uri(std::shared_ptr<ObjectImpl> impl) : Object(std::move(impl)) {}
    static bool IsInstance(ObjectImpl const* object);

    // The text exactly as it was given.
    std::string RawUri() const;
    // The canonical form for reading: see UriDisplayForm.h.
    std::string ToString() const;

    std::string SchemeName() const;
    std::string Host() const;
    int Port() const; // -1 when the text names none
    std::string Path() const; // still percent-encoded
    std::string Query() const; // without '?', still percent-encoded

    // Percent-encoding of everything but the unreserved characters, and its inverse.
    static std::string EscapeComponent(std::string_view text);
    static std::string UnescapeComponent(std::string_view text);
};

} // namespace platform::foundation
