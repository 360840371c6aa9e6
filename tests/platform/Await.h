#pragma once

#include "platform/foundation/Async.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvi::test {

// Runs the main loop until the operation has finished, and gives whether it
// did in time.
template <class T>
bool Settle(platform::foundation::IAsyncOperation<T> const& operation,
            std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    return PumpUntil([&] { return operation.Status() != platform::foundation::AsyncStatus::Started; }, timeout);
}

// The operation's result once it has finished; throws its error.
template <class T>
T Await(platform::foundation::IAsyncOperation<T> const& operation)
{
    if (!Settle(operation))
        throw std::runtime_error("The operation did not finish in time.");
    return operation.GetResults();
}

// The message of the error the operation ended with, or "" if it succeeded.
template <class T>
std::string FailureOf(platform::foundation::IAsyncOperation<T> const& operation)
{
    try {
        Await(operation);
        return "";
    } catch (std::exception const& error) {
        return error.what();
    }
}

} // namespace quorvi::test
