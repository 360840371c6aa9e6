/*
 * Runs the launcher against a private desktop session, where a recorder application notes the
 * files it is asked to open. A test makes a real file in Downloads, starts the asynchronous
 * launch, and compares the answer with the launch record. The extension picks the case: one has
 * the recorder as its default application, the other has none. With the picker asked for, the
 * operation stays pending until the test answers the chooser dialog, so it is awaited only after
 * that.
 */
#include "Await.h"
#include "NewDownloadsFile.h"
#include "TemporaryHome.h"

#include "platform/launcher/Launcher.h"
#include "platform/ui/CurrentWindow.h"
#include "support/DialogDriver.h"
#include "support/Files.h"
#include "support/IsolatedDesktop.h"
#include "support/MainLoop.h"
#include "support/OlderToolkitCalls.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace quorvi::test;
using platform::launcher::Launcher;
using platform::launcher::LauncherOptions;
using platform::storage::StorageFile;

class LauncherTest : public testing::Test {
protected:
    TemporaryHome home;

    // The record is shared between tests; a launch left from an earlier one would satisfy the
    // waits below too early.
    void SetUp() override { IsolatedDesktop::ForgetLaunches(); }

    // A test that stops at a failed assertion can leave its chooser open, and the next test's
    // search for one would find it. The pending events are run here, while the temporary home
    // still exists.
    void TearDown() override
    {
        DestroyAppChoosers();
        PumpPending();
    }

    // The name may be changed to a free one when it is taken, so callers compare with
    // `file.Path()` and not with the name they gave.
    static StorageFile NewFile(std::string const& name)
    {
        StorageFile file = NewDownloadsFile(name);
        WriteFile(file.Path(), "some content");
        return file;
    }

    static LauncherOptions WithPicker()
    {
        LauncherOptions options;
        options.DisplayApplicationPicker(true);
        return options;
    }
};

// The space in the name shows that the path reaches the application whole, as one entry of the
// record.
TEST_F(LauncherTest, OpensTheFileWithTheApplicationAssociatedWithItsType)
{
    StorageFile file = NewFile(std::string("report final") + RecordedExtension);

    EXPECT_TRUE(Await(Launcher::LaunchFileAsync(file)));
    // The launch may be answered before the recorder has written its entry, so the record is
    // waited for. The comparison is with the whole list, so a second launch fails it too.
    ASSERT_TRUE(PumpUntil([] { return !IsolatedDesktop::Launches().empty(); }));
    PumpPending();
    EXPECT_EQ(IsolatedDesktop::Launches(), std::vector<std::string>{file.Path()});
}

TEST_F(LauncherTest, AnswersFalseWhenNoApplicationIsAssociated)
{
    StorageFile file = NewFile(std::string("data") + OrphanExtension);

    EXPECT_FALSE(Await(Launcher::LaunchFileAsync(file)));
    EXPECT_FALSE(LauncherOptions().DisplayApplicationPicker()) << "the picker is not shown unless asked for";
    EXPECT_EQ(FindWindow(IsAppChooser), nullptr);
    EXPECT_TRUE(IsolatedDesktop::Launches().empty());
}

TEST_F(LauncherTest, AFileThatIsGoneIsAnError)
{
    StorageFile file = NewFile(std::string("data") + RecordedExtension);
    fs::remove(file.Path());

    std::string failure = FailureOf(Launcher::LaunchFileAsync(file));
    // Only the text before the first colon is compared, since the reason follows it. This works as
    // long as the path itself holds no colon.
    EXPECT_EQ(failure.substr(0, failure.find(':')), "The file \"" + file.Path() + "\" cannot be opened") << failure;
    EXPECT_TRUE(IsolatedDesktop::Launches().empty());
}

TEST_F(LauncherTest, ThePickerCancelledAnswersFalseAndLaunchesNothing)
{
    StorageFile file = NewFile(std::string("data") + OrphanExtension);

    // Awaiting here would never end by itself: the dialog has to be answered first, from this same
    // thread.
    auto launched = Launcher::LaunchFileAsync(file, WithPicker());
    GtkWindow* chooser = WaitForWindow(IsAppChooser);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(gtk_window_get_modal(chooser));
    EXPECT_EQ(gtk_window_get_transient_for(chooser), platform::ui::detail::CurrentGtkWindow());
    EXPECT_EQ(launched.Status(), platform::foundation::AsyncStatus::Started);

    RespondToDialog(chooser, GTK_RESPONSE_CANCEL);
    EXPECT_FALSE(Await(launched));
    EXPECT_EQ(FindWindow(IsAppChooser), nullptr);
    EXPECT_TRUE(IsolatedDesktop::Launches().empty());
}

TEST_F(LauncherTest, ThePickerClosedByTheWindowManagerAnswersFalse)
{
    StorageFile file = NewFile(std::string("data") + OrphanExtension);

    auto launched = Launcher::LaunchFileAsync(file, WithPicker());
    GtkWindow* chooser = WaitForWindow(IsAppChooser);
    ASSERT_NE(chooser, nullptr);
    gtk_window_close(chooser);
    EXPECT_FALSE(Await(launched));
}

TEST_F(LauncherTest, ThePickerLaunchesTheApplicationTheUserChooses)
{
    StorageFile file = NewFile(std::string("report") + RecordedExtension);

    auto launched = Launcher::LaunchFileAsync(file, WithPicker());
    GtkWindow* chooser = WaitForWindow(IsAppChooser);
    ASSERT_NE(chooser, nullptr);
    // The recorder, as the type's default application, is offered first.
    ASSERT_TRUE(PumpUntil([&] {
        // Polled because the list may have no selection yet when the window appears. `Adopt` takes
        // over the returned reference, so each round releases its own, and `g_strcmp0` accepts an
        // application without an id.
        auto app = platform::foundation::GObjectPtr<GAppInfo>::Adopt(SelectedApplication(chooser));
        return app && g_strcmp0(g_app_info_get_id(app.get()), "quorvi-test-recorder.desktop") == 0;
    }));

    RespondToDialog(chooser, GTK_RESPONSE_OK);
    EXPECT_TRUE(Await(launched));
    ASSERT_TRUE(PumpUntil([] { return !IsolatedDesktop::Launches().empty(); }));
    EXPECT_EQ(IsolatedDesktop::Launches(), std::vector<std::string>{file.Path()});
    EXPECT_EQ(FindWindow(IsAppChooser), nullptr);
}

} // namespace
