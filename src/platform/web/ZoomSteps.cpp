// Display-free: the zoom steps of a page.

#include "platform/web/ZoomSteps.h"

#include <algorithm>
#include <iterator>

namespace platform::web {
namespace {

constexpr double steps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0, 5.0};
// A level read back from the engine may be off its step by a rounding.
constexpr double slack = 0.001;

} // namespace

double ZoomedIn(double level)
{
    auto next = std::find_if(std::begin(steps), std::end(steps), [&](double step) { return step > level + slack; });
    return next == std::end(steps) ? std::max(level, steps[std::size(steps) - 1]) : *next;
}

double ZoomedOut(double level)
{
    auto before = std::find_if(std::rbegin(steps), std::rend(steps), [&](double step) { return step < level - slack; });
    return before == std::rend(steps) ? std::min(level, steps[0]) : *before;
}

} // namespace platform::web
