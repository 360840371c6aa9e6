#pragma once

// Why something failed, in Russian, from one table of the reasons GLib, GIO,
// TLS, libsoup, the web engine and the C library give. Each reason is a
// clause to follow a colon: it starts in lower case and has no full stop. A
// reason the table does not know keeps the library's own text. The same
// table tells which connection problem a failure is.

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

// The kinds of failed connection a message names apart. Where a message
// tells of several (a TLS handshake that timed out), the earlier one here.
enum class ConnectionProblem { Refused, HostNotFound, Unreachable, TimedOut, Insecure, Other };

// By the error's domain or code where the table gives them one, else by its
// message (the problem of a reason inside it too).
ConnectionProblem ConnectionProblemOf(GError const* error);
ConnectionProblem ConnectionProblemOf(std::string_view domain, int code, std::string_view message);

} // namespace platform::foundation
