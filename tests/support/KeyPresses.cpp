/*
 * Sends keys and text by running xdotool, and reports whether the program succeeded, not whether
 * the window has handled the input yet.
 */
#include "support/KeyPresses.h"

#include "support/RunProgram.h"

namespace quorvi::test {

bool PressKeys(std::string const& keys)
{
    std::vector<std::string> argv{"xdotool", "key", "--clearmodifiers"};
    std::size_t start = 0;
    while (start < keys.size()) {
        std::size_t space = keys.find(' ', start);
        // "ctrl+l Return" becomes two arguments, pressed in order. For the last key `space` is
        // npos, and the huge count makes substr take the rest.
        argv.push_back(keys.substr(start, space - start));
        if (space == std::string::npos)
            break;
        start = space + 1;
    }
    return bool(RunProgram(argv));
}

bool TypeText(std::string const& text)
{
    return bool(RunProgram({"xdotool", "type", "--clearmodifiers", "--delay", "20", text}));
}

} // namespace quorvi::test
