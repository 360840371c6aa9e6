/*
 * Drives message dialogs through MessageDialogDriver and checks what is displayed, which handler
 * runs and what ShowAsync yields. Tests that answer a dialog follow one order: add the commands,
 * call ShowAsync, wait for the driver, act on the window, and only then await the operation, which
 * stays pending until the dialog closes. A chosen button yields its command; closing without a
 * choice yields null.
 */
#include "Await.h"

#include "platform/popups/MessageDialog.h"
#include "platform/ui/CurrentWindow.h"
#include "support/DialogDriver.h"
#include "support/MainLoop.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

using namespace quorvi::test;
using platform::popups::IUICommand;
using platform::popups::MessageDialog;
using platform::popups::UICommand;

class MessageDialogTest : public testing::Test {
protected:
    void TearDown() override
    {
        // No dialog outlives its test.
        while (auto open = MessageDialogDriver::Find())
            gtk_window_destroy(open->Window());
        PumpPending();
    }
};

TEST_F(MessageDialogTest, ShowsTitleContentAndOneButtonPerCommandInOrder)
{
    MessageDialog dialog("Файл report final.pdf успешно скачан.\nХотите открыть его?", "Загрузка завершена");
    dialog.Commands().Append(UICommand("Открыть/Установить", [](IUICommand const&) {}));
    dialog.Commands().Append(UICommand("Отмена"));
    EXPECT_EQ(dialog.Commands().Size(), 2u);
    // GetAt counts from 0, so index 1 is the second command.
    EXPECT_EQ(dialog.Commands().GetAt(1).Label(), "Отмена");

    auto shown = dialog.ShowAsync();
    auto driver = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->Heading(), "Загрузка завершена");
    EXPECT_EQ(driver->WindowTitle(), "Загрузка завершена");
    EXPECT_EQ(driver->Content(), "Файл report final.pdf успешно скачан.\nХотите открыть его?");
    EXPECT_EQ(driver->ButtonLabels(), (std::vector<std::string>{"Открыть/Установить", "Отмена"}));
    EXPECT_TRUE(gtk_window_get_modal(driver->Window()));
    EXPECT_EQ(gtk_window_get_transient_for(driver->Window()), platform::ui::detail::CurrentGtkWindow());
    EXPECT_EQ(shown.Status(), platform::foundation::AsyncStatus::Started) << "open until the user answers";
}

TEST_F(MessageDialogTest, ChoosingAButtonRunsThatCommandOnceClosesAndGivesIt)
{
    for (std::string chosen : {"Открыть/Установить", "Отмена"}) {
        int openRuns = 0, cancelRuns = 0;
        // Starts as null, so the comparison with open below can hold only if the handler stored
        // the command it was given.
        IUICommand openGot{nullptr};
        UICommand open("Открыть/Установить", [&](IUICommand const& command) {
            ++openRuns;
            openGot = command;
        });
        UICommand cancel("Отмена", [&](IUICommand const&) { ++cancelRuns; });
        MessageDialog dialog("Content", "Title");
        dialog.Commands().Append(open);
        dialog.Commands().Append(cancel);

        auto shown = dialog.ShowAsync();
        auto driver = MessageDialogDriver::WaitFor();
        ASSERT_TRUE(driver);
        driver->Click(chosen);
        // The second click comes before the operation is awaited, so the first click must already
        // have closed the dialog by itself.
        EXPECT_THROW(driver->Click(chosen), std::runtime_error) << "the dialog is gone after one choice";

        IUICommand result = Await(shown);
        EXPECT_EQ(result, chosen == "Отмена" ? IUICommand(cancel) : IUICommand(open));
        // Exactly one handler runs: the counts are 1 and 0 for the open button, 0 and 1 for the
        // cancel button.
        EXPECT_EQ(openRuns, chosen == "Отмена" ? 0 : 1);
        EXPECT_EQ(cancelRuns, chosen == "Отмена" ? 1 : 0);
        if (openRuns) {
            EXPECT_EQ(openGot, open) << "the handler is given its own command";
        }
        EXPECT_FALSE(driver->IsOpen());
    }
}

TEST_F(MessageDialogTest, WithoutCommandsOneDismissButtonCloses)
{
    MessageDialog dialog("Ошибка: Сервер ответил 404 (Not Found).");
    auto shown = dialog.ShowAsync();
    auto driver = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(driver);
    // The one-argument constructor sets no title, so the heading is empty.
    EXPECT_EQ(driver->Heading(), "");
    EXPECT_EQ(driver->ButtonLabels(), std::vector<std::string>{"Закрыть"});
    EXPECT_EQ(dialog.Commands().Size(), 0u) << "the dismiss button is not one of the dialog's commands";

    driver->Click("Закрыть");
    IUICommand result = Await(shown);
    // Unlike Escape or the close button, the dismiss button yields a command, though the dialog's
    // own list stays empty.
    ASSERT_TRUE(result);
    EXPECT_EQ(result.Label(), "Закрыть");
}

TEST_F(MessageDialogTest, ClosingWithoutAChoiceGivesNoCommandAndRunsNone)
{
    struct Case {
        char const* how;
        // Points to a const member function of the driver, so both ways of closing go through the
        // same test body.
        void (MessageDialogDriver::*close)() const;
    };
    for (auto const& c :
         {Case{"Escape", &MessageDialogDriver::PressEscape}, Case{"the close button", &MessageDialogDriver::Close}}) {
        int runs = 0;
        MessageDialog dialog("Content", "Title");
        dialog.Commands().Append(UICommand("Открыть/Установить", [&](IUICommand const&) { ++runs; }));
        auto shown = dialog.ShowAsync();
        auto driver = MessageDialogDriver::WaitFor();
        ASSERT_TRUE(driver);

        ((*driver).*c.close)();
        // The operation completes with a null command instead of failing, so a caller has to test
        // the result before reading its label.
        EXPECT_EQ(Await(shown), nullptr) << c.how;
        EXPECT_EQ(runs, 0) << c.how;
        EXPECT_FALSE(driver->IsOpen()) << c.how;
    }
}

TEST_F(MessageDialogTest, StaysOpenWhenTheCallerDropsItsHandles)
{
    int runs = 0;
    // Declared outside the block so that the operation survives while the dialog handle goes out
    // of scope. The open window must then keep the command and its handler alive without the
    // caller's help.
    platform::foundation::IAsyncOperation<IUICommand> shown;
    {
        MessageDialog dialog("Content");
        dialog.Commands().Append(UICommand("OK", [&](IUICommand const&) { ++runs; }));
        shown = dialog.ShowAsync();
    }
    auto driver = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(driver);
    // Gives a dialog that wrongly depended on the dropped handle the chance to close before the
    // check.
    PumpPending();
    EXPECT_TRUE(driver->IsOpen());

    driver->Click("OK");
    EXPECT_EQ(Await(shown).Label(), "OK");
    EXPECT_EQ(runs, 1);
}

TEST_F(MessageDialogTest, AnErrorEscapingAHandlerIsContained)
{
    MessageDialog dialog("Content");
    dialog.Commands().Append(UICommand("Fail", [](IUICommand const&) { throw std::runtime_error("handler failed"); }));
    auto shown = dialog.ShowAsync();
    auto driver = MessageDialogDriver::WaitFor();
    ASSERT_TRUE(driver);

    // Only the click is captured, so the error must be reported while the click is being handled;
    // a later report would be missed.
    testing::internal::CaptureStderr();
    driver->Click("Fail");
    std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("handler failed"), std::string::npos) << reported;
    // The handler's failure does not change the answer: the operation still completes with the
    // chosen command.
    EXPECT_EQ(Await(shown).Label(), "Fail");
    EXPECT_FALSE(driver->IsOpen());
}

} // namespace
