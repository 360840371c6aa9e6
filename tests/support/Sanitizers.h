#pragma once

namespace quorvi::test {

// Whether this build runs under AddressSanitizer (GCC or clang), whose
// quarantine holds freed memory back and whose leak check runs at exit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

} // namespace quorvi::test
