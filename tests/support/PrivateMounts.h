#pragma once

#include <gtest/gtest.h>

#include <string>

namespace quorvi::test {

// Only root may mount a file system, and root ignores permissions: a test
// that needs a folder on a file system of its own runs again, alone, in a
// private mount namespace (`unshare -m`), where what it mounts stays its own.

// Whether this process is that run.
bool InPrivateMounts();

// Why the current test cannot run in a private mount namespace, or "".
std::string PrivateMountsUnavailable();

// Runs the current test again in a private mount namespace; gives whether
// it passed there.
bool PassesInPrivateMounts();

// Mounts a tmpfs with `options` over `folder` (in the private namespace);
// gives why it could not, or "".
std::string MountTmpfs(std::string const& folder, std::string const& options);

} // namespace quorvi::test

// Outside the private namespace: runs the test there instead, or skips it.
#define QUORVI_RUN_IN_PRIVATE_MOUNTS()                                                                                 \
    if (!::quorvi::test::InPrivateMounts()) {                                                                          \
        if (std::string why = ::quorvi::test::PrivateMountsUnavailable(); !why.empty())                                \
            GTEST_SKIP() << why;                                                                                       \
        EXPECT_TRUE(::quorvi::test::PassesInPrivateMounts())                                                           \
            << "the run in a private mount namespace failed (its output is above)";                                    \
        return;                                                                                                        \
    }
