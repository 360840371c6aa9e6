#pragma once

#include <functional>

namespace platform::web {

// A new view's first load, until it has started. The engine could lose a
// second load asked of a view while the first was still waiting for its
// process (a new tab's home page, then at once the address the person
// asked for): its start came with no address and nothing followed, the
// view left blank. A navigation asked meanwhile waits for that start; the
// newest one goes.
class FirstLoad {
public:
    // Runs `go` now, or once the first load has started.
    void Go(std::function<void()> go);
    // A load started, failed, or the view's process ended.
    void Started();

private:
    enum class State { NoneAsked, Starting, Started };
    State _state = State::NoneAsked;
    std::function<void()> _waiting;
};

} // namespace platform::web
