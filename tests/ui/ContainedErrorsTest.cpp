/*
 * Checks that an exception leaving a UI handler is reported on standard error while the code
 * around it goes on. One test throws straight from a button's handler, the other from a coroutine
 * that the main loop resumes later.
 */
#include "support/MainLoop.h"
#include "support/Widgets.h"

#include "platform/foundation/Async.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvi::test {
namespace {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

TEST(ContainedErrors, AnErrorLeavingAHandlerEndsThatHandlerOnly)
{
    ui::Button button;
    int laterHandlerRuns = 0;
    button.Click(
        [](foundation::Object const&, ui::RoutedEventArgs const&) { throw std::runtime_error("handler failed"); });
    // Added second, so a count of 1 shows that the throw did not stop the handlers after it.
    button.Click([&](foundation::Object const&, ui::RoutedEventArgs const&) { ++laterHandlerRuns; });

    testing::internal::CaptureStderr();
    Click(button);
    std::string reported = testing::internal::GetCapturedStderr();

    EXPECT_EQ(laterHandlerRuns, 1);
    EXPECT_NE(reported.find("handler failed"), std::string::npos);
}

// The coroutine keeps a reference to `resumed`, so the caller's variable has to outlive the wait.
foundation::fire_and_forget FailAfterAWait(foundation::IAsyncAction wait, bool& resumed)
{
    co_await wait;
    resumed = true;
    throw std::runtime_error("failed after waiting");
}

TEST(ContainedErrors, AnErrorLeavingAWaitingHandlerIsReportedOnceItResumes)
{
    foundation::AsyncCompletion<void> completion;
    bool resumed = false;
    FailAfterAWait(completion.Operation(), resumed);
    EXPECT_FALSE(resumed);

    // Capturing starts before Complete, so a report made too early would be caught as well.
    testing::internal::CaptureStderr();
    completion.Complete();
    EXPECT_FALSE(resumed) << "the waiting code resumes from the main loop, not inside Complete";
    EXPECT_TRUE(PumpUntil([&] { return resumed; }));
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("failed after waiting"), std::string::npos);
}

} // namespace
} // namespace quorvi::test
