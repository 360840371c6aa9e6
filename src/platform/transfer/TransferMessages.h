#pragma once

// Every message a failed download shows, in one place. Text that comes from
// outside (a server's reason phrase, a library's message) goes through
// OutsideText before it is put into one; a reason is given in Russian where
// foundation/FailureReasons knows it.

#include "platform/foundation/FailureReasons.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::transfer::detail {

// Valid UTF-8 without control characters, at most `limit` characters long
// (cut with an ellipsis).
std::string OutsideText(std::string_view text, std::size_t limit = 200);

using foundation::ConnectionProblem;

namespace message {

std::string ErrorStatus(unsigned status, std::string_view reasonPhrase);
std::string ConnectionFailed(std::string_view server, ConnectionProblem problem, std::string_view reason);
std::string BrokenOff(std::string_view server, std::string_view reason);
std::string ShortBody(std::string_view server, std::int64_t received, std::int64_t expected);
std::string Stalled(std::string_view server, int seconds);
std::string WriteFailed(std::string_view path, std::string_view reason);
// The browser's temporary download folder (the engine's staging folder):
// none could be made in `parent`, or the engine could not write in `folder`.
std::string StagingNotMade(std::string_view parent, std::string_view reason);
std::string StagingFailed(std::string_view folder, std::string_view reason);
std::string NetworkProcessEnded(std::string_view server);
std::string NotHttp(std::string_view address);
std::string NoAddress();
std::string NoFile(std::string_view address);
std::string AlreadyStarted();

} // namespace message
} // namespace platform::transfer::detail
