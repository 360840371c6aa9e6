#pragma once

#include "platform/foundation/Delegate.h"
#include "platform/foundation/Dispatcher.h"
#include "platform/foundation/Errors.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace platform::foundation {

enum class AsyncStatus { Started = 0, Completed = 1, Canceled = 2, Error = 3 };

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct AsyncState {
    AsyncStatus status = AsyncStatus::Started;
    std::optional<Stored<T>> result;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    void Finish(AsyncStatus finalStatus)
    {
        status = finalStatus;
        // The awaiting code always continues from the main loop, never from
        // inside the callback that completed the operation.
        if (auto waiting = std::exchange(continuation, {}))
            PostToUIThread([waiting] { waiting.resume(); });
    }
};

} // namespace detail

// An asynchronous operation: awaited by one coroutine at a time (once it has
// completed, by any number), resumes its awaiter on the user-interface thread. Coroutines returning it start at once
// and run up to their first wait before returning to the caller.
template <class T>
class IAsyncOperation {
public:
    using State = detail::AsyncState<T>;

    IAsyncOperation() = default;
    IAsyncOperation(std::nullptr_t) {}
    explicit IAsyncOperation(std::shared_ptr<State> state) : _state(std::move(state)) {}

    AsyncStatus Status() const { return _state->status; }

    bool await_ready() const noexcept { return _state->status != AsyncStatus::Started; }
    // One waiter at a time: a second would silently take the first one's place.
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        if (_state->continuation)
            throw PlatformError(ErrorCode::IllegalStateChange,
                                "The operation already has a waiter; it can be awaited by one at a time.");
        _state->continuation = awaiting;
    }
    T await_resume() const { return GetResults(); }

    T GetResults() const
    {
        switch (_state->status) {
        case AsyncStatus::Error:
            std::rethrow_exception(_state->error);
        case AsyncStatus::Canceled:
            throw CancelledError();
        case AsyncStatus::Started:
            throw PlatformError(ErrorCode::IllegalMethodCall, "The operation has not completed yet.");
        case AsyncStatus::Completed:
            break;
        }
        if constexpr (!std::is_void_v<T>)
            return *_state->result;
    }

    struct promise_type;

private:
    std::shared_ptr<State> _state;
};

using IAsyncAction = IAsyncOperation<void>;

namespace detail {

template <class T>
struct PromiseBase {
    std::shared_ptr<AsyncState<T>> state = std::make_shared<AsyncState<T>>();
    void return_value(T value)
    {
        state->result = std::move(value);
        state->Finish(AsyncStatus::Completed);
    }
};

template <>
struct PromiseBase<void> {
    std::shared_ptr<AsyncState<void>> state = std::make_shared<AsyncState<void>>();
    void return_void()
    {
        state->result = std::monostate{};
        state->Finish(AsyncStatus::Completed);
    }
};

} // namespace detail

template <class T>
struct IAsyncOperation<T>::promise_type : detail::PromiseBase<T> {
    IAsyncOperation get_return_object() { return IAsyncOperation(this->state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception()
    {
        this->state->error = std::current_exception();
        this->state->Finish(AsyncStatus::Error);
    }
};

// The completing side of an operation that a platform callback finishes.
template <class T>
class AsyncCompletion {
public:
    IAsyncOperation<T> Operation() const { return IAsyncOperation<T>(_state); }

    template <class... V>
    void Complete(V&&... value) const
    {
        if (_state->status != AsyncStatus::Started)
            return;
        _state->result.emplace(std::forward<V>(value)...);
        _state->Finish(AsyncStatus::Completed);
    }

    void Fail(std::exception_ptr error) const
    {
        if (_state->status != AsyncStatus::Started)
            return;
        _state->error = std::move(error);
        _state->Finish(AsyncStatus::Error);
    }

    template <class E>
    void Fail(E error) const
    {
        Fail(std::make_exception_ptr(std::move(error)));
    }

private:
    std::shared_ptr<detail::AsyncState<T>> _state = std::make_shared<detail::AsyncState<T>>();
};

// Return type of event handlers that wait: the handler returns to the event
// source at its first wait; an error that escapes it is contained.
struct fire_and_forget {
    struct promise_type {
        fire_and_forget get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { ReportUnhandledError(std::current_exception()); }
    };
};

} // namespace platform::foundation
