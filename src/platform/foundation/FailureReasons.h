#pragma once

// Why something failed, in Russian, from one table of the reasons GLib, GIO,
// TLS, libsoup, the web engine and the C library give. Each reason is a
// clause to follow a colon: it starts in lower case and has no full stop. A
// reason the table does not know keeps the library's own text.

#include <string>
#include <string_view>

typedef struct _GError GError;

namespace platform::foundation {

// By the error's domain and code where the table has them, else by its
// message (the engine passes many errors on with their English text alone).
std::string FailureReason(GError const* error);
// The same, for a domain given by name (the name of its quark, as the engine
// passes it between its processes: "g-io-error-quark", "WebKitNetworkError").
std::string FailureReason(std::string_view domain, int code, std::string_view message);
// A file-system or socket fault reported as an errno.
std::string FailureReasonOfErrno(int error);

} // namespace platform::foundation
