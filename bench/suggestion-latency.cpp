// How long the address box takes to show its suggestions as the person
// types, with a large history: the browser's window (the tests' fixture)
// over a history of PAGES visits (QUORVI_BENCH_PAGES, default 100000), then
// words typed into the box one real key at a time (xdotool), 150 ms apart. For each key
// whose answer changed the list, from the box's text changing to the end of
// the first frame that drew the list's surface with the rows that answer
// left; beside it, for scale, the first frame after the change, which
// draws the typed letter itself. Prints one line: the keys, p50, p99 and the
// longest, the letter's p50 and p99, when the answer was in the list (p50,
// p99), how many lists were drawn in the letter's own frame, and how many
// keys left the list as it was.
//
//   tests/private-session build/bench/quorvi-bench-suggestion-latency

#include "platform/records/RecordsStore.h"
#include "support/FocusedBrowser.h"
#include "support/KeyPresses.h"
#include "support/Widgets.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace quorvi::test {
namespace {

using platform::records::Store;

int Pages()
{
    char const* asked = std::getenv("QUORVI_BENCH_PAGES");
    int pages = asked ? std::atoi(asked) : 100000;
    return pages > 0 ? pages : 100000;
}

// The texts of the rows in sight, to tell whether an answer changed the list.
std::string RowsText(GtkWidget* list)
{
    std::string text;
    for (GtkWidget* row = gtk_widget_get_first_child(list); row; row = gtk_widget_get_next_sibling(row)) {
        if (!gtk_widget_get_visible(row))
            continue;
        for (GtkWidget* label = gtk_widget_get_first_child(gtk_list_box_row_get_child(GTK_LIST_BOX_ROW(row))); label;
             label = gtk_widget_get_next_sibling(label))
            if (gtk_widget_get_visible(label))
                text += std::string(gtk_label_get_text(GTK_LABEL(label))) + "\n";
    }
    return text;
}

// A frame since the key: its number, when it ended, and the rows it drew
// on the list's surface ("" when that was not in sight).
struct Frame {
    gint64 number = 0;
    gint64 endedAt = 0;
    std::string rows;
};

// One key on its way: when its text changed, the rows it found and those
// its answer left (known once the answer is in), and the frames since.
struct Key {
    gint64 changedAt = 0;
    std::string typed;
    std::string rowsBefore;
    bool answered = false;
    std::string rowsAnswered;
    std::string rowsPainting;
    std::vector<Frame> frames;
    bool done = false;
};

struct Watch {
    GtkWidget* popover = nullptr;
    GtkWidget* list = nullptr;
    Key key;
    std::vector<double> milliseconds;
    std::vector<double> letterMilliseconds;
    std::vector<double> answerMilliseconds;
    int inLetterFrame = 0;
    int unchanged = 0;
};

// The key is done once its answer is in and a frame drew the rows it left.
void Settle(Watch* watch)
{
    Key& key = watch->key;
    if (key.done || !key.answered || key.frames.empty())
        return;
    if (key.rowsAnswered == key.rowsBefore) {
        ++watch->unchanged;
        key.done = true;
        return;
    }
    for (Frame const& frame : key.frames) {
        if (frame.rows != key.rowsAnswered)
            continue;
        watch->milliseconds.push_back((frame.endedAt - key.changedAt) / 1000.0);
        if (frame.number == key.frames.front().number)
            ++watch->inLetterFrame;
        if (std::getenv("QUORVI_BENCH_VERBOSE"))
            std::fprintf(stderr, "%s: list %.1f ms, letter %.1f ms, %ld frames later, answer %.2f ms\n",
                         key.typed.c_str(), watch->milliseconds.back(),
                         (key.frames.front().endedAt - key.changedAt) / 1000.0,
                         static_cast<long>(frame.number - key.frames.front().number), watch->answerMilliseconds.back());
        key.done = true;
        return;
    }
}

void OnChanged(Watch* watch)
{
    watch->key = {};
    watch->key.changedAt = g_get_monotonic_time();
    watch->key.typed = gtk_editable_get_text(GTK_EDITABLE(gtk_widget_get_parent(watch->popover)));
    watch->key.rowsBefore = gtk_widget_get_visible(watch->popover) ? RowsText(watch->list) : "";
    // Its answer is given before this, in the order asked.
    Store::Browser().WhenDone([watch, changedAt = watch->key.changedAt] {
        Key& key = watch->key;
        if (key.changedAt != changedAt || key.answered)
            return;
        key.answered = true;
        key.rowsAnswered = gtk_widget_get_visible(watch->popover) ? RowsText(watch->list) : "";
        watch->answerMilliseconds.push_back((g_get_monotonic_time() - key.changedAt) / 1000.0);
        Settle(watch);
    });
}

// In the paint phase, after the layout: what the list's surface draws.
void OnPaint(GdkFrameClock*, Watch* watch)
{
    GdkSurface* surface =
        gtk_widget_get_realized(watch->popover) ? gtk_native_get_surface(GTK_NATIVE(watch->popover)) : nullptr;
    bool inSight = surface && gdk_surface_get_mapped(surface) && gtk_widget_get_mapped(watch->popover);
    watch->key.rowsPainting = inSight ? RowsText(watch->list) : "";
}

void OnAfterPaint(GdkFrameClock* clock, Watch* watch)
{
    Key& key = watch->key;
    if (!key.changedAt || key.done)
        return;
    gint64 now = g_get_monotonic_time();
    if (key.frames.empty())
        watch->letterMilliseconds.push_back((now - key.changedAt) / 1000.0);
    key.frames.push_back({gdk_frame_clock_get_frame_counter(clock), now, std::exchange(key.rowsPainting, {})});
    Settle(watch);
}

double At(std::vector<double> times, double share)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[std::min(times.size() - 1, std::size_t(share * times.size()))];
}

// About seven keys a second, a quick typist's pace.
constexpr std::chrono::milliseconds typingGap{150};

class SuggestionLatency : public FocusedBrowserTest {};

TEST_F(SuggestionLatency, KeyToList)
{
    char const* words[] = {"python", "словарь", "docs", "library", "news", "погода", "mail", "video", "maps"};
    Store& store = Store::Browser();
    store.ClearHistory();
    int pages = Pages();
    for (int i = 0; i < pages; ++i)
        store.RecordVisit("https://site" + std::to_string(i % 5000) + ".test/" + words[i % 9] + "/" + std::to_string(i),
                          std::string(words[(i / 9) % 9]) + " page " + std::to_string(i));
    bool filled = false;
    store.WhenDone([&] { filled = true; });
    ASSERT_TRUE(PumpUntil([&] { return filled; }, std::chrono::minutes(5)));

    GtkWidget* entry = WidgetOf(Page().UrlTextBox);
    GtkWidget* popover = nullptr;
    for (GtkWidget* child = gtk_widget_get_first_child(entry); child; child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_POPOVER(child))
            popover = child;
    ASSERT_TRUE(popover);
    Watch watch;
    watch.popover = popover;
    watch.list = Descendant(popover, [](GtkWidget* widget) { return GTK_IS_LIST_BOX(widget); });
    ASSERT_TRUE(watch.list);
    g_signal_connect_swapped(entry, "changed", G_CALLBACK(&OnChanged), &watch);
    // The window's clock, which its popups share.
    GdkFrameClock* clock = gtk_widget_get_frame_clock(entry);
    gulong painting = g_signal_connect(clock, "paint", G_CALLBACK(&OnPaint), &watch);
    gulong painted = g_signal_connect(clock, "after-paint", G_CALLBACK(&OnAfterPaint), &watch);

    char const* typed[] = {"python", "docs", "ckjdfhm", "news", "site12", "library", "maps", "video", "page 12"};
    for (int round = 0; round < 3; ++round) {
        for (char const* word : typed) {
            ASSERT_TRUE(ClickMiddleOf(entry));
            ASSERT_TRUE(PressKeys("ctrl+a BackSpace"));
            ASSERT_TRUE(PumpUntil([&] { return !*gtk_editable_get_text(GTK_EDITABLE(entry)); }));
            // Nothing on its way: the list closed, its last frame drawn.
            ASSERT_TRUE(PumpUntil([&] { return !gtk_widget_get_visible(popover); }));
            bool settled = false;
            store.WhenDone([&] { settled = true; });
            ASSERT_TRUE(PumpUntil([&] { return settled; }));
            for (char const* at = word; *at; ++at) {
                std::string key = *at == ' ' ? "space" : std::string(1, *at);
                // As a person types: a while after the key before, its
                // frames long drawn.
                PumpUntil([] { return false; }, typingGap);
                watch.key = {};
                ASSERT_TRUE(PressKeys(key));
                PumpUntil([&] { return watch.key.done; }, std::chrono::seconds(5));
                watch.key = {};
            }
        }
    }
    // No answer left to come to the watch.
    bool finished = false;
    store.WhenDone([&] { finished = true; });
    ASSERT_TRUE(PumpUntil([&] { return finished; }));
    g_signal_handler_disconnect(clock, painting);
    g_signal_handler_disconnect(clock, painted);
    g_signal_handlers_disconnect_by_data(entry, &watch);
    ASSERT_FALSE(watch.milliseconds.empty());
    std::vector<double> const& times = watch.milliseconds;
    std::printf("pages=%d keys=%zu p50_ms=%.1f p99_ms=%.1f max_ms=%.1f letter_p50_ms=%.1f letter_p99_ms=%.1f"
                " answer_p50_ms=%.2f answer_p99_ms=%.2f in_letter_frame=%d/%zu unchanged=%d\n",
                pages, times.size(), At(times, 0.5), At(times, 0.99), At(times, 1), At(watch.letterMilliseconds, 0.5),
                At(watch.letterMilliseconds, 0.99), At(watch.answerMilliseconds, 0.5),
                At(watch.answerMilliseconds, 0.99), watch.inLetterFrame, times.size(), watch.unchanged);
}

} // namespace
} // namespace quorvi::test
