/*
 * Downloads a file with a very long name and checks that the window's layout does not give way to
 * it. The test measures the window's width and minimum width before the download, again while the
 * panel shows the name, and checks the width once more after the dialog has closed. PumpFrames has
 * to run before a measurement, since GTK lays widgets out with the frame clock and not at the
 * moment of a change.
 */
#include "support/BrowserFixture.h"
#include "support/DialogDriver.h"
#include "support/DownloadsFolder.h"
#include "support/PatternBytes.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <set>
#include <string>

namespace quorvi::test {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;

class DownloadNameLayoutTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        ASSERT_TRUE(WaitForTitle(0, "Домашняя"));
    }

    GtkWidget* Window() const { return GTK_WIDGET(gtk_widget_get_root(WidgetOf(Page().TabsPivot))); }

    // Runs the loop until the window has drawn `frames` more frames, so that
    // whatever a change asks of the layout has been laid out and shown.
    bool PumpFrames(int frames) const
    {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(Window());
        // The frame counter moves on only when the window draws, and an idle window draws nothing,
        // so each pass of the wait asks for another draw.
        gint64 until = gdk_frame_clock_get_frame_counter(clock) + frames;
        return PumpUntil([&] {
            gtk_widget_queue_draw(Window());
            return gdk_frame_clock_get_frame_counter(clock) >= until;
        });
    }

    // The narrowest the window's content lets it be.
    int MinimumWidth() const
    {
        int minimum = 0;
        gtk_widget_measure(Window(), GTK_ORIENTATION_HORIZONTAL, -1, &minimum, nullptr, nullptr, nullptr);
        return minimum;
    }

    int ScreenWidth() const
    {
        GdkRectangle screen;
        gdk_monitor_get_geometry(gdk_display_get_monitor_at_surface(gtk_widget_get_display(Window()),
                                                                    gtk_native_get_surface(GTK_NATIVE(Window()))),
                                 &screen);
        return screen.width;
    }

    // Whether the element lies wholly inside the window, as laid out now.
    bool InsideTheWindow(ui::FrameworkElement const& element) const
    {
        graphene_rect_t bounds;
        if (!gtk_widget_compute_bounds(WidgetOf(element), Window(), &bounds))
            return false;
        // Only the horizontal edges count: in a window 800 wide, an element at x 750 that is 60
        // wide ends at 810 and is outside.
        return bounds.origin.x >= 0 && bounds.origin.x + bounds.size.width <= gtk_widget_get_width(Window());
    }
};

TEST_F(DownloadNameLayoutTest, ALongFileNameIsCutInThePanelAndNeverWidensTheWindow)
{
    // 304 bytes, more than the 255 that Linux file systems commonly allow in a name. The stored
    // name is therefore not assumed here, and the clean-up goes by what is new in the folder.
    std::string const name = std::string(300, 'n') + ".zip";
    LoopbackServer::Response slow;
    slow.headers = {{"Content-Type", "application/zip"}};
    // 32 pieces 50 ms apart take about 1.6 s, during which the panel is measured.
    slow.body = PatternBytes(32 * 1024);
    slow.chunkSize = 1024;
    slow.chunkInterval = 50ms;
    Site().Serve("/files/" + name, slow);
    std::set<std::string> const before = DownloadedNames();
    ASSERT_TRUE(PumpFrames(2));
    int const width = gtk_widget_get_width(Window());
    int const minimum = MinimumWidth();
    ASSERT_GT(width, 0);
    ASSERT_LE(width, ScreenWidth());

    WebViewOf(0).Navigate(platform::foundation::Uri(Site().Url("/files/" + name)));
    GtkWidget* shown = WidgetOf(Page().DownloadFileName);
    // Waits for the label to be on screen and to hold the new name, which starts with 'n'.
    ASSERT_TRUE(
        PumpUntil([&] { return gtk_widget_get_mapped(shown) && gtk_label_get_text(GTK_LABEL(shown))[0] == 'n'; }));
    ASSERT_TRUE(PumpFrames(3));

    EXPECT_EQ(gtk_widget_get_width(Window()), width);
    // An unchanged width alone would not do: a window wide enough already would hide a label that
    // asks for more room.
    EXPECT_EQ(MinimumWidth(), minimum) << "the name asks the window for room";
    EXPECT_LT(gtk_widget_get_width(shown), width);
    for (ui::FrameworkElement const& button : {Page().BtnGo, Page().BtnNewTab, Page().BtnSettings})
        EXPECT_TRUE(InsideTheWindow(button)) << button.AccessibleName();
    EXPECT_TRUE(InsideTheWindow(Page().DownloadProgressBar));
    EXPECT_TRUE(pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(shown))));

    auto dialog = MessageDialogDriver::WaitFor(30s);
    ASSERT_TRUE(dialog);
    dialog->Click("Отмена");
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsOpen(); }));
    // The name stays in the collapsed panel, and asks for no room there either.
    ASSERT_TRUE(PumpFrames(2));
    EXPECT_EQ(gtk_widget_get_width(Window()), width);
    for (auto const& file : DownloadedNames())
        if (!before.count(file))
            std::filesystem::remove(DownloadsFolder() / file);
}

} // namespace
} // namespace quorvi::test
