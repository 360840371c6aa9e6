#include "platform/foundation/Delegate.h"

#include <exception>
#include <iostream>

namespace platform::foundation {

// An error that leaves an event handler or a fire-and-forget coroutine ends
// that handler only; the process goes on.
void ReportUnhandledError(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (std::exception const& e) {
        std::cerr << "quorvi-browser: unhandled error: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "quorvi-browser: unhandled error of unknown type" << std::endl;
    }
}

} // namespace platform::foundation
