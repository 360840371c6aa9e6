#pragma once

#include <memory>

namespace quorvi::test {

// The one part of a window manager the tests' X server lacks that the
// browser asks for: making a window fullscreen, and back. While it lives it
// answers each window's _NET_WM_STATE_FULLSCREEN request as a window manager
// does: the window's _NET_WM_STATE says so, and the window covers the screen
// (or gets its own size back).
class WindowManagerStandIn {
public:
    WindowManagerStandIn();
    ~WindowManagerStandIn();
    WindowManagerStandIn(WindowManagerStandIn const&) = delete;
    WindowManagerStandIn& operator=(WindowManagerStandIn const&) = delete;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace quorvi::test
