#pragma once

#include <cstddef>
#include <string>

namespace quorvi::test {

// `size` bytes of every value, zeros included, in an order in which no
// block repeats: a byte lost, doubled or shifted shows. Another `seed`
// gives other bytes.
std::string PatternBytes(std::size_t size, unsigned seed = 0);

} // namespace quorvi::test
