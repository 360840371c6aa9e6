#include "platform/ui/WindowState.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::detail::KeptWindow;
using platform::ui::detail::ReadKeptWindow;
using platform::ui::detail::WriteKeptWindow;

TEST(KeptWindow, ASizeAndStateWrittenAreReadBackAndNothingElseIs)
{
    for (KeptWindow written : {KeptWindow{900, 650, false}, KeptWindow{1920, 1080, true}}) {
        auto read = ReadKeptWindow(WriteKeptWindow(written));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->width, written.width);
        EXPECT_EQ(read->height, written.height);
        EXPECT_EQ(read->maximized, written.maximized);
    }
    struct {
        char const* text;
        bool read;
    } const rows[] = {
        {"[Window]\nwidth=800\nheight=600\n", true},
        // Maximized or not is not needed.
        {"[Window]\nwidth=800\nheight=600\nmaximized=maybe\n", true},
        {"", false},
        {"\x01 not a key file", false},
        {"[Window]\nwidth=800\n", false},
        {"[Window]\nwidth=wide\nheight=600\n", false},
        {"[Window]\nwidth=10\nheight=600\n", false},
        {"[Window]\nwidth=800\nheight=-600\n", false},
        {"[Window]\nwidth=99999999\nheight=600\n", false},
        {"[Other]\nwidth=800\nheight=600\n", false},
    };
    for (auto const& row : rows)
        EXPECT_EQ(bool(ReadKeptWindow(row.text)), row.read) << row.text;
    EXPECT_FALSE(ReadKeptWindow("[Window]\nwidth=800\nheight=600\nmaximized=maybe\n")->maximized);
}

} // namespace
