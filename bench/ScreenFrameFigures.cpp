/*
 * Groups timed rectangles into frames in one pass, keeps the start times of those over a point,
 * and derives rate and stalls from neighbouring times. The rectangles must come in order of time.
 */
#include "ScreenFrameFigures.h"

#include <algorithm>

namespace bench {

std::vector<long long> FramesOver(std::vector<Drawn> const& drawn, int x, int y)
{
    std::vector<long long> frames;
    long long frameStart = 0;
    long long previous = 0;
    bool covered = false;
    bool open = false;
    auto close = [&] {
        if (open && covered)
            frames.push_back(frameStart);
    };
    for (auto const& rectangle : drawn) {
        // The gap is measured from the previous rectangle, not the frame's start: reports at 0,
        // 2500 and 5000 us are one frame at 0, and one at 9000 begins the next.
        if (!open || rectangle.atUs - previous > kSameFrameUs) {
            close();
            open = true;
            covered = false;
            frameStart = rectangle.atUs;
        }
        previous = rectangle.atUs;
        covered = covered || (x >= rectangle.x && x < rectangle.x + rectangle.width && y >= rectangle.y &&
                              y < rectangle.y + rectangle.height);
    }
    // No later rectangle closes the last frame.
    close();
    return frames;
}

FrameFigures FiguresBetween(std::vector<long long> const& frames, long long fromUs, long long toUs)
{
    FrameFigures figures;
    long long total = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i - 1] < fromUs || frames[i - 1] >= toUs)
            continue;
        long long length = frames[i] - frames[i - 1];
        ++figures.intervals;
        total += length;
        figures.longestMs = std::max(figures.longestMs, double(length) / 1000);
        if (length > 25000)
            ++figures.over25Ms;
    }
    if (total > 0)
        figures.perSecond = figures.intervals * 1e6 / double(total);
    return figures;
}

} // namespace bench
