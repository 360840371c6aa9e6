#include "platform/web/ZoomSteps.h"

#include <gtest/gtest.h>

namespace {

using platform::web::ZoomedIn;
using platform::web::ZoomedOut;

TEST(ZoomSteps, EachStepGoesToTheNextLevelAndStopsAtTheEnds)
{
    struct {
        double level;
        double in;
        double out;
    } const rows[] = {
        {1.0, 1.1, 0.9},
        {1.1, 1.25, 1.0},
        {0.9, 1.0, 0.8},
        // As the engine may give a level back, a hair off its step.
        {1.0999999, 1.25, 1.0},
        {1.1000001, 1.25, 1.0},
        // Between two steps: the next one either way.
        {1.2, 1.25, 1.1},
        {0.25, 0.33, 0.25},
        {5.0, 5.0, 4.0},
        // Beyond the ends (set by others): no step makes it worse.
        {0.1, 0.25, 0.1},
        {7.0, 7.0, 5.0},
    };
    for (auto const& row : rows) {
        EXPECT_DOUBLE_EQ(ZoomedIn(row.level), row.in) << row.level;
        EXPECT_DOUBLE_EQ(ZoomedOut(row.level), row.out) << row.level;
    }
}

TEST(ZoomSteps, InThenOutComesBackToTheSameLevel)
{
    for (double level = 0.25; level < 5.0; level = ZoomedIn(level))
        EXPECT_DOUBLE_EQ(ZoomedOut(ZoomedIn(level)), level) << level;
}

} // namespace
