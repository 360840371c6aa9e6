/*
 * Presses the page's settings button and checks the dialog that comes up: its text, its empty
 * heading, its single button, and that closing it leaves the one tab in place.
 */
#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/Widgets.h"

#include "platform/PackageIdentity.h"

namespace quorvi::test {
namespace {

using AboutMessageTest = BrowserTest;

TEST_F(AboutMessageTest, ShowsTheTwoLinesWithoutTitleAndOnlyADismissButton)
{
    Click(Page().BtnSettings);
    // The handler has returned; the dialog is still open.
    auto dialog = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MessageDialogDriver::OpenCount(), 1u);
    // The version is taken from the package, so a new one needs no change here.
    EXPECT_EQ(dialog->Content(),
              "Quorvi Browser " + std::string(platform::package::Version) + "\nРазработано командой Quorvi");
    EXPECT_EQ(dialog->Heading(), "");
    EXPECT_EQ(dialog->ButtonLabels(), std::vector<std::string>{"Закрыть"});

    dialog->Click("Закрыть");
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsOpen(); }));
    EXPECT_EQ(Page().TabsPivot.Items().Size(), 1u);
}

} // namespace
} // namespace quorvi::test
