/*
 * Shows a progress bar that, while indeterminate, is moved by a callback on the widget's frame
 * clock. The callback's id is the whole state: turning the mode on registers it, turning it off
 * removes it, and the getter just looks for one.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/foundation/HandleMembers.h"
#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

// At 50 frames a second, 20 ms each, this lets every fifth frame pulse.
constexpr gint64 pulseIntervalMicroseconds = 100'000;

} // namespace

struct ProgressBarImpl final : FrameworkElementImpl {
    static constexpr char const* HandleName = "progress bar";
    ProgressBarImpl() : FrameworkElementImpl(gtk_progress_bar_new()) {}
    // The callback holds a bare pointer to this object, so it must go first.
    ~ProgressBarImpl() override { StopPulsing(); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.ProgressBar"; }

    // A tick callback runs only while the bar is mapped, so a collapsed
    // panel costs nothing.
    void StartPulsing()
    {
        // A second callback would overwrite the first one's id, leaving that one impossible to
        // remove.
        if (tick)
            return;
        tick = gtk_widget_add_tick_callback(
            Widget(),
            [](GtkWidget* widget, GdkFrameClock* clock, gpointer self) -> gboolean {
                auto* bar = static_cast<ProgressBarImpl*>(self);
                gint64 now = gdk_frame_clock_get_frame_time(clock);
                // After a pulse at 5,000,000, a frame at 5,080,000 is passed over and one at
                // 5,100,000 pulses.
                if (now - bar->lastPulse >= pulseIntervalMicroseconds) {
                    bar->lastPulse = now;
                    gtk_progress_bar_pulse(GTK_PROGRESS_BAR(widget));
                }
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
    }

    void StopPulsing()
    {
        if (tick)
            gtk_widget_remove_tick_callback(Widget(), tick);
        // Zero makes a repeated stop harmless and lets the next start register again.
        tick = 0;
    }

    guint tick = 0;
    gint64 lastPulse = 0;
};

ProgressBar::ProgressBar() : Handle(std::make_shared<ProgressBarImpl>()) {}

bool ProgressBar::IsIndeterminate() const
{
    return ImplOf(*this).tick != 0;
}

void ProgressBar::IsIndeterminate(bool indeterminate) const
{
    if (indeterminate)
        ImplOf(*this).StartPulsing();
    else
        ImplOf(*this).StopPulsing();
}

} // namespace platform::ui

template class platform::foundation::Handle<platform::ui::ProgressBarImpl, platform::ui::FrameworkElement>;
