#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::foundation {

struct event_token {
    int64_t value = 0;
};

// A callable handler: a lambda, or an object with a member function (whose
// result, a fire_and_forget for asynchronous handlers, is dropped). The
// object is named by a pointer, which the source trusts to outlive the
// subscription, or weakly: then the handler does nothing once it is gone.
template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    Delegate(F f) : _call([f = std::move(f)](Args... args) mutable { f(args...); })
    {
    }

    template <class O, class M>
    Delegate(O* object, M member) : _call([object, member](Args... args) { (object->*member)(args...); })
    {
    }

    template <class O, class M>
    Delegate(std::weak_ptr<O> object, M member)
        : _call([object = std::move(object), member](Args... args) {
              if (auto alive = object.lock())
                  (alive.get()->*member)(args...);
          })
    {
    }

    explicit operator bool() const noexcept { return bool(_call); }
    void operator()(Args... args) const { _call(args...); }

private:
    std::function<void(Args...)> _call;
};

// The list of handlers behind one event of one object. Raise calls each in
// the order of subscription; an error that escapes one of them is contained
// by ReportUnhandledError and the others still run.
template <class... Args>
class Event {
public:
    event_token Add(Delegate<Args...> handler)
    {
        _handlers.emplace_back(++_lastToken, std::move(handler));
        return {_lastToken};
    }

    void Remove(event_token token)
    {
        std::erase_if(_handlers, [&](auto const& entry) { return entry.first == token.value; });
    }

    std::size_t Count() const noexcept { return _handlers.size(); }

    void Raise(Args... args) const;

    // For events whose handlers' errors the caller treats itself.
    void RaiseUnguarded(Args... args) const
    {
        auto handlers = _handlers;
        for (auto const& [token, handler] : handlers)
            handler(args...);
    }

private:
    std::vector<std::pair<int64_t, Delegate<Args...>>> _handlers;
    int64_t _lastToken = 0;
};

void ReportUnhandledError(std::exception_ptr error) noexcept;

template <class... Args>
void Event<Args...>::Raise(Args... args) const
{
    // Copy: a handler may subscribe further handlers while it runs.
    auto handlers = _handlers;
    for (auto const& [token, handler] : handlers) {
        try {
            handler(args...);
        } catch (...) {
            ReportUnhandledError(std::current_exception());
        }
    }
}

} // namespace platform::foundation
