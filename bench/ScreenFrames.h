#pragma once

// What the X server draws into a window, through its DAMAGE extension: each
// rectangle a client draws into the window is reported as it happens, and
// the reports' arrival times (Now(), in microseconds) make the frames on
// screen (ScreenFrameFigures).
// It measures any client alike, whatever toolkit or renderer draws it.

#include "ScreenFrameFigures.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <vector>

namespace bench {

class ScreenFrames {
public:
    // Starts listening; fails the session when the server has no DAMAGE.
    ScreenFrames(Display* display, Window window);
    ~ScreenFrames();
    ScreenFrames(ScreenFrames const&) = delete;
    ScreenFrames& operator=(ScreenFrames const&) = delete;

    // Waits up to TIMEOUT_US for the display's connection and takes every
    // event that came on it: the reports are kept, other events dropped.
    void Read(long long timeoutUs);

    std::vector<Drawn> const& drawn() const { return _drawn; }

private:
    Display* _display;
    Damage _damage;
    int _eventBase = 0;
    std::vector<Drawn> _drawn;
};

} // namespace bench
