#pragma once

#include <string>

namespace quorvi::test {

// Real key presses and typing, through the X server (xdotool), to the window
// that has the input focus. `keys` are xdotool's names, apart by spaces.
bool PressKeys(std::string const& keys);
bool TypeText(std::string const& text);

} // namespace quorvi::test
