#pragma once

// Frames on screen from what the X server reports drawn into a window, and
// the figures of a stretch of them. Pure logic, so that it is tested without
// a display (tests/unit).

#include <vector>

namespace bench {

// One rectangle drawn into the window (an XDamage report), in the window's
// coordinates, with the time its report arrived.
struct Drawn {
    long long atUs = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A browser puts one frame on screen in one or a few drawing requests, sent
// together: rectangles whose reports arrive within this of the one before
// are one frame. Frames at 60 a second are 16.7 ms apart.
constexpr long long kSameFrameUs = 3000;

// The times of the frames that cover the point (X, Y), such as the middle of
// the page under the wheel: a frame that only redraws elsewhere (a caret, a
// spinner, a scroll bar) is not one of the page's. A frame's time is that of
// its first rectangle.
std::vector<long long> FramesOver(std::vector<Drawn> const& drawn, int x, int y);

struct FrameFigures {
    int intervals = 0;    // between frames, each beginning in the stretch
    double perSecond = 0; // frames a second over those intervals
    double longestMs = 0; // the longest interval
    int over25Ms = 0;     // how many are longer than 25 ms
};

// The intervals between successive frames that begin in [FROM, TO): the
// last one may end after TO, so a stall at the end of the stretch still
// counts. FRAMES are in order.
FrameFigures FiguresBetween(std::vector<long long> const& frames, long long fromUs, long long toUs);

} // namespace bench
