#pragma once

namespace platform::web {

// Whether a key pressed on a page (a toolkit key value and modifier mask)
// changes text where the caret is: a character typed (without Ctrl, Alt or
// Super), Backspace and Delete (also with Shift or Ctrl: a word at a time, or
// cut), Enter (also with Shift), and the keys that paste, cut, undo and redo
// (Ctrl+V, Shift+Insert, Ctrl+X, Ctrl+Z, Ctrl+Y, with or without Shift).
// Not Space: outside a field it scrolls the page, as the keys that only
// move do (arrows, Page Up and Down, Home, End, Tab), which never count;
// spaces alone are no text to keep.
bool EditsText(unsigned keyval, unsigned modifiers);

} // namespace platform::web
