#include "platform/ui/ProgressBar.h"

#include "platform/ui/FrameworkElementImpl.h"

#include <gtk/gtk.h>

namespace platform::ui {
namespace {

constexpr gint64 pulseIntervalMicroseconds = 100'000;

struct ProgressBarImpl final : FrameworkElementImpl {
    ProgressBarImpl() : FrameworkElementImpl(gtk_progress_bar_new()) {}
    ~ProgressBarImpl() override { StopPulsing(); }
    std::string RuntimeClassName() const override { return "Windows.UI.Xaml.Controls.ProgressBar"; }

    // A tick callback runs only while the bar is mapped, so a collapsed
    // panel costs nothing.
    void StartPulsing()
    {
        if (tick)
            return;
        tick = gtk_widget_add_tick_callback(
            Widget(),
            [](GtkWidget* widget, GdkFrameClock* clock, gpointer self) -> gboolean {
                auto* bar = static_cast<ProgressBarImpl*>(self);
                gint64 now = gdk_frame_clock_get_frame_time(clock);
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
        tick = 0;
    }

    guint tick = 0;
    gint64 lastPulse = 0;
};

ProgressBarImpl& ImplOf(foundation::Object const& handle)
{
    return foundation::ImplOfHandle<ProgressBarImpl>(handle, "progress bar");
}

} // namespace

ProgressBar::ProgressBar() : FrameworkElement(std::make_shared<ProgressBarImpl>()) {}

bool ProgressBar::IsInstance(foundation::ObjectImpl const* object)
{
    return dynamic_cast<ProgressBarImpl const*>(object) != nullptr;
}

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
