#include "platform/ui/Button.h"
#include "platform/ui/ElementStyleSheet.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Media.h"
#include "support/MainLoop.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;
using quorvi::test::PumpUntil;
using quorvi::test::WidgetOf;

struct Box {
    int left, top, right, bottom;
    bool operator==(Box const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Box const& box)
{
    return out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << "}";
}

// GTK 4.10 deprecates reading a widget's style, with nothing in its place
// that gives a widget's own padding and border.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

Box PaddingOf(GtkWidget* widget)
{
    GtkBorder padding{};
    gtk_style_context_get_padding(gtk_widget_get_style_context(widget), &padding);
    return {padding.left, padding.top, padding.right, padding.bottom};
}

Box BorderOf(GtkWidget* widget)
{
    GtkBorder border{};
    gtk_style_context_get_border(gtk_widget_get_style_context(widget), &border);
    return {border.left, border.top, border.right, border.bottom};
}

G_GNUC_END_IGNORE_DEPRECATIONS

// The class that selects the widget's rule in the sheet.
// What the first test reads at each frame.
struct Looks {
    Box gridPadding, buttonPadding, buttonBorder;
    bool operator==(Looks const&) const = default;
};

std::ostream& operator<<(std::ostream& out, Looks const& looks)
{
    return out << "grid padding " << looks.gridPadding << ", button padding " << looks.buttonPadding << ", border "
               << looks.buttonBorder;
}

std::string LookClassOf(GtkWidget* widget)
{
    std::string found;
    char** classes = gtk_widget_get_css_classes(widget);
    for (char** name = classes; *name; ++name)
        if (std::string(*name).starts_with("quorvi-look-"))
            found = *name;
    g_strfreev(classes);
    return found;
}

bool SheetHasRuleFor(std::string const& lookClass)
{
    return detail::ElementStyleSheet::LoadedText().find("." + lookClass + " ") != std::string::npos;
}

// A window that records, at the end of each frame it paints, what `read`
// gives.
class RecordingWindow {
public:
    RecordingWindow(FrameworkElement const& content, std::function<Looks()> read) : _read(std::move(read))
    {
        _window = gtk_window_new();
        gtk_window_set_child(GTK_WINDOW(_window), WidgetOf(content));
        gtk_widget_realize(_window);
        g_signal_connect(
            gtk_widget_get_frame_clock(_window), "after-paint",
            G_CALLBACK(+[](GdkFrameClock*, RecordingWindow* self) { self->frames.push_back(self->_read()); }), this);
    }
    ~RecordingWindow()
    {
        g_signal_handlers_disconnect_by_data(gtk_widget_get_frame_clock(_window), this);
        gtk_window_destroy(GTK_WINDOW(_window));
    }
    void Present() { gtk_window_present(GTK_WINDOW(_window)); }

    std::vector<Looks> frames;

private:
    GtkWidget* _window;
    std::function<Looks()> _read;
};

// Setters only mark the sheet stale; it must still be loaded before the
// frame that shows what they set.
TEST(ElementStyle, LooksSetWhileBuildingAPageShowInItsFirstFrameAndLaterChangesInTheNext)
{
    Grid grid;
    grid.Padding({4, 8, 12, 16});
    Button button;
    button.Content("Go");
    button.Padding({1, 2, 3, 4});
    button.BorderThickness({2, 0, 2, 0});
    button.Background(SolidColorBrush({255, 10, 20, 30}));
    grid.Children().Append(button);

    RecordingWindow window(grid, [&] {
        return Looks{PaddingOf(WidgetOf(grid)), PaddingOf(WidgetOf(button)), BorderOf(WidgetOf(button))};
    });
    window.Present();
    ASSERT_TRUE(PumpUntil([&] { return !window.frames.empty(); }));
    EXPECT_EQ(window.frames.front(), (Looks{{4, 8, 12, 16}, {1, 2, 3, 4}, {2, 0, 2, 0}}));

    std::size_t before = window.frames.size();
    button.Padding({5, 5, 5, 5});
    button.BorderThickness({1, 1, 1, 1});
    ASSERT_TRUE(PumpUntil([&] { return window.frames.size() > before; }));
    EXPECT_EQ(window.frames[before], (Looks{{4, 8, 12, 16}, {5, 5, 5, 5}, {1, 1, 1, 1}}));
}

// As when each widget had a provider of its own: a widget that a parent
// still holds keeps its look after its element goes, and a look leaves the
// sheet with the last widget that shows it, so that pages built and dropped
// do not grow the sheet.
TEST(ElementStyle, ALookLastsAsLongAsAWidgetShowsIt)
{
    GtkWidget* kept = nullptr;
    std::vector<std::string> lookClasses;
    {
        std::vector<Button> buttons(20);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i].Padding({double(i), 0, 0, 0});
        ASSERT_TRUE(PumpUntil([&] { return !LookClassOf(WidgetOf(buttons.back())).empty(); }));
        for (auto const& button : buttons)
            lookClasses.push_back(LookClassOf(WidgetOf(button)));
        kept = GTK_WIDGET(g_object_ref(WidgetOf(buttons[7])));
        for (auto const& lookClass : lookClasses)
            EXPECT_TRUE(SheetHasRuleFor(lookClass)) << lookClass;
    }
    ASSERT_TRUE(PumpUntil([&] { return !SheetHasRuleFor(lookClasses.front()); }));
    for (std::size_t i = 0; i < lookClasses.size(); ++i)
        EXPECT_EQ(SheetHasRuleFor(lookClasses[i]), i == 7) << lookClasses[i];
    EXPECT_EQ(PaddingOf(kept).left, 7);

    g_object_unref(kept);
    EXPECT_TRUE(PumpUntil([&] { return !SheetHasRuleFor(lookClasses[7]); }));
}

// Every class name stays interned in the toolkit for the life of the
// process, so they are kept few: widgets that look alike share one, and the
// names of looks no widget shows any more are taken again.
TEST(ElementStyle, WidgetsThatLookAlikeShareOneClassAndLaterLooksReuseTheNamesOfGoneOnes)
{
    auto classesOfButtons = [](SolidColorBrush const& background) {
        std::vector<Button> buttons(30);
        for (auto const& button : buttons) {
            button.Background(background);
            button.BorderThickness({1, 1, 1, 1});
            button.Padding({2, 2, 2, 2});
        }
        detail::ElementStyleSheet::Flush();
        std::set<std::string> classes;
        for (auto const& button : buttons)
            classes.insert(LookClassOf(WidgetOf(button)));
        return classes;
    };
    auto first = classesOfButtons(SolidColorBrush({255, 1, 2, 3}));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_FALSE(first.begin()->empty());
    EXPECT_TRUE(SheetHasRuleFor(*first.begin()));

    EXPECT_EQ(classesOfButtons(SolidColorBrush({255, 4, 5, 6})), first);
}

} // namespace
