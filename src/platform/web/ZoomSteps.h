#pragma once

namespace platform::web {

// Display-free: the zoom levels a page steps through (1 is the page's own
// size). From a level between two steps, the next step in that direction;
// at either end, or past it, the level stays.
double ZoomedIn(double level);
double ZoomedOut(double level);

} // namespace platform::web
