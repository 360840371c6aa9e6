#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QuorviBrowser {
class MainPage;
}

namespace quorvi::test {

// A page filling its view whose every click opens the next of `paths` in a
// new window: a page opens one window for each press on it.
std::string WindowOpenerPage(std::vector<std::string> const& paths);

// Clicks the page of the first tab, which shows a WindowOpenerPage, once
// for each of `count` windows, bringing the first tab back in front before
// each click and waiting for each window's tab. Gives whether all came.
bool OpenWindowsByClicks(QuorviBrowser::MainPage& page, std::size_t count);

} // namespace quorvi::test
