#include "ScreenFrameFigures.h"

#include <gtest/gtest.h>

namespace {

using bench::Drawn;
using bench::FiguresBetween;
using bench::FramesOver;

// The page's middle, where the wheel turns, in a window of 1280x900.
constexpr int kX = 640;
constexpr int kY = 450;

Drawn Page(long long atUs)
{
    return {atUs, 0, 40, 1280, 860};
}
Drawn Caret(long long atUs)
{
    return {atUs, 300, 12, 1, 16};
}

TEST(ScreenFrameFigures, RectanglesDrawnTogetherAreOneFrameOfThePageOnlyWhereOneCoversItsMiddle)
{
    struct {
        char const* what;
        std::vector<Drawn> drawn;
        std::vector<long long> frames;
    } const rows[] = {
        {"a frame in three requests", {Page(1000), Caret(1500), Page(2200)}, {1000}},
        {"frames a refresh apart", {Page(0), Page(16700), Page(33400)}, {0, 16700, 33400}},
        {"a caret alone is not the page's", {Caret(0), Page(20000), Caret(530000)}, {20000}},
        // The frame is timed from its first rectangle, whichever it is.
        {"the page after the caret in one frame", {Caret(5000), Page(7000)}, {5000}},
        // The edge of a rectangle is outside it.
        {"beside the middle", {{0, 0, 0, kX, 900}, {20000, 0, 0, 1280, kY}, {40000, kX, kY, 1, 1}}, {40000}},
        {"nothing drawn", {}, {}},
    };
    for (auto const& row : rows)
        EXPECT_EQ(FramesOver(row.drawn, kX, kY), row.frames) << row.what;
}

TEST(ScreenFrameFigures, TheIntervalsThatBeginInTheStretchCountAStallAtItsEndToo)
{
    // 50 frames a second from 0, the two at 500 and 520 ms missing, then
    // nothing from 980 ms until 1100 ms.
    std::vector<long long> frames;
    for (long long at = 0; at <= 980000; at += 20000)
        if (at != 500000 && at != 520000)
            frames.push_back(at);
    frames.push_back(1100000);

    auto whole = FiguresBetween(frames, 0, 1000000);
    EXPECT_EQ(whole.intervals, 48);
    EXPECT_DOUBLE_EQ(whole.perSecond, 48 / 1.1);
    EXPECT_DOUBLE_EQ(whole.longestMs, 120);
    EXPECT_EQ(whole.over25Ms, 2);

    // An interval that begins before the stretch, or at its end, is not in it.
    auto middle = FiguresBetween(frames, 10000, 960000);
    EXPECT_EQ(middle.intervals, 45);
    EXPECT_DOUBLE_EQ(middle.longestMs, 60);
    EXPECT_EQ(middle.over25Ms, 1);

    auto none = FiguresBetween(frames, 2000000, 3000000);
    EXPECT_EQ(none.intervals, 0);
    EXPECT_EQ(none.perSecond, 0);
}

} // namespace
