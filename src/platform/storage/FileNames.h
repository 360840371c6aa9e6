#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rules for names of new files in a folder, apart from the file system.
namespace platform::storage::detail {

// Throws InvalidArgumentError when `name` would not name a plain file directly
// inside a folder whose file system allows names of up to `nameMax` bytes.
void CheckFileName(std::string_view name, std::size_t nameMax);

// Throws the InvalidArgumentError of CheckFileName with the reason given.
[[noreturn]] void RefuseFileName(std::string_view name, std::string const& reason);

// The alternative to a taken name, for n = 2, 3, ...: "report final.zip"
// gives "report final (2).zip". The number goes before the extension (after
// the last dot; a name that starts with its only dot has none). The stem is
// shortened, at a character boundary, so that the result fits in `nameMax`.
std::string NumberedFileName(std::string_view name, unsigned n, std::size_t nameMax);

} // namespace platform::storage::detail
