/*
 * Checks event delegates, awaitable operations and null handles by their exact visible results.
 * Waiter is a coroutine that turns the outcome of one await into text, a value or an error
 * message, so the tests can compare strings. The null-handle table makes one call per row and
 * matches the whole message.
 */
#include "Await.h"

#include "platform/foundation/Async.h"
#include "platform/foundation/Delegate.h"
#include "platform/foundation/Uri.h"
#include "platform/popups/MessageDialog.h"
#include "platform/storage/StorageFile.h"
#include "platform/transfer/DownloadOperation.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace platform::foundation;
using quorvi::test::Await;
using quorvi::test::FailureOf;

struct Listener {
    explicit Listener(int& counter) : heard(counter) {}
    // Refers to the test's own counter, so the sum can still be read after the listener is
    // destroyed.
    int& heard;
    void OnRaised(int value) { heard += value; }
};

TEST(Delegate, AWeakHandlerReachesItsObjectWhileItLivesAndNothingAfter)
{
    int heard = 0;
    auto listener = std::make_shared<Listener>(heard);
    Event<int> raised;
    raised.Add({std::weak_ptr<Listener>(listener), &Listener::OnRaised});

    raised.Raise(2);
    EXPECT_EQ(heard, 2);

    // The test held the only shared_ptr and the handler was given a weak_ptr, so this destroys the
    // listener. The next raise must leave 2, not make 5.
    listener.reset();
    raised.Raise(3); // through a raw pointer, a call on a freed object
    EXPECT_EQ(heard, 2);
}

// The operation is taken by value so that the coroutine frame keeps its own handle while
// suspended; outcome is a reference, so the string must outlive the coroutine.
IAsyncOperation<int> Waiter(IAsyncOperation<int> operation, std::string& outcome)
{
    try {
        int value = co_await operation;
        outcome = "got " + std::to_string(value);
    } catch (PlatformError const& error) {
        outcome = error.what();
    }
    co_return 0;
}

TEST(AsyncOperation, ASecondWaiterIsRefusedAndTheFirstStillResumes)
{
    AsyncCompletion<int> completion;
    std::string first;
    std::string second;
    auto firstWaiter = Waiter(completion.Operation(), first);
    auto secondWaiter = Waiter(completion.Operation(), second);
    // Nothing is pumped before this check, so the refusal must already have been caught inside the
    // call to Waiter.
    EXPECT_EQ(second, "The operation already has a waiter; it can be awaited by one at a time.");

    completion.Complete(7);
    Await(firstWaiter);
    EXPECT_EQ(first, "got 7");

    // Once complete, it gives its result to any number of waiters.
    std::string late;
    Await(Waiter(completion.Operation(), late));
    EXPECT_EQ(late, "got 7");
    // Waiter caught the refusal itself and went on to return 0, so its own operation has no
    // failure.
    EXPECT_EQ(FailureOf(secondWaiter), "");
}

TEST(NullHandle, EveryClassRaisesTheSameErrorNamingWhatIsNull)
{
    using platform::foundation::Uri;
    namespace ui = platform::ui;
    namespace popups = platform::popups;
    struct {
        std::function<void()> call;
        char const* message;
    } const rows[] = {
        {[] { ui::Button(nullptr).Content("x"); }, "The button is null."},
        {[] { ui::TextBox(nullptr).Text(); }, "The text box is null."},
        {[] { ui::WebView(nullptr).Navigate(Uri("https://127.0.0.1/")); }, "The web view is null."},
        {[] { ui::Button(nullptr).Margin({}); }, "The element is null."},
        {[] { Uri(nullptr).Host(); }, "The address is null."},
        {[] { popups::MessageDialog(nullptr).Commands(); }, "The message dialog is null."},
        {[] { platform::storage::StorageFile(nullptr).Name(); }, "The file is null."},
        {[] { platform::transfer::DownloadOperation(nullptr).ResultFile(); }, "The download operation is null."},
    };
    // An exception of another type leaves the loop and fails the test, skipping the rows that
    // follow.
    for (auto const& row : rows) {
        try {
            row.call();
            ADD_FAILURE() << "no error for: " << row.message;
        } catch (InvalidArgumentError const& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

} // namespace
