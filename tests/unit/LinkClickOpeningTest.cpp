#include "platform/web/LinkTabs.h"

#include <gtest/gtest.h>

namespace {

using platform::web::LinkClickOpening;
using platform::web::LinkTabOpening;

TEST(LinkClickOpening, TheMiddleButtonOrCtrlOpensATabAndShiftBringsItToTheFront)
{
    struct {
        unsigned button;
        bool control;
        bool shift;
        bool byPerson;
        LinkTabOpening opens;
    } const rows[] = {
        {1, false, false, true, LinkTabOpening::None},
        {2, false, false, true, LinkTabOpening::InBackground},
        {2, false, true, true, LinkTabOpening::InFront},
        {2, true, false, true, LinkTabOpening::InBackground},
        {1, true, false, true, LinkTabOpening::InBackground},
        {1, true, true, true, LinkTabOpening::InFront},
        // Shift alone, the right button, no button (a key): the page's own.
        {1, false, true, true, LinkTabOpening::None},
        {3, true, false, true, LinkTabOpening::None},
        {0, true, false, true, LinkTabOpening::None},
        // A click the page made up itself opens nothing.
        {2, false, false, false, LinkTabOpening::None},
        {1, true, true, false, LinkTabOpening::None},
    };
    for (auto const& row : rows)
        EXPECT_EQ(LinkClickOpening(row.button, row.control, row.shift, row.byPerson), row.opens)
            << "button " << row.button << (row.control ? " Ctrl" : "") << (row.shift ? " Shift" : "")
            << (row.byPerson ? "" : ", not the person's");
}

} // namespace
