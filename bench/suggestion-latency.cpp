// How long the address box takes to show its suggestions as the person
// types, with a large history: the browser's window (the tests' fixture)
// over a history of PAGES visits (QUORVI_BENCH_PAGES, default 100000), then
// words typed into the box one real key at a time (xdotool). For each key,
// from the box's text changing to the first frame drawn of the list made
// for it. Prints one line: the keys, p50, p99 and the longest, in ms.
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

// What one key costs: from the text's change to the list's next frame.
struct Watch {
    gint64 changedAt = 0;
    bool rowsChanged = false;
    bool letterDrawn = false;
    std::vector<double> milliseconds;
    // For scale: from the text's change to the first frame after it, which
    // draws the typed letter.
    std::vector<double> letterMilliseconds;
};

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
    GtkWidget* list = Descendant(popover, [](GtkWidget* widget) { return GTK_IS_LIST_BOX(widget); });
    Watch watch;
    g_signal_connect_swapped(entry, "changed", G_CALLBACK(+[](Watch* watch) {
                                 watch->changedAt = g_get_monotonic_time();
                                 watch->rowsChanged = false;
                                 watch->letterDrawn = false;
                             }),
                             &watch);
    GListModel* rows = gtk_widget_observe_children(list);
    g_signal_connect_swapped(rows, "items-changed", G_CALLBACK(+[](Watch* watch) { watch->rowsChanged = true; }),
                             &watch);
    gulong painted = 0;
    GdkFrameClock* clock = nullptr;

    char const* typed[] = {"python", "docs", "ckjdfhm", "news", "site12", "library", "maps", "video", "page 12"};
    for (int round = 0; round < 3; ++round) {
        for (char const* word : typed) {
            ASSERT_TRUE(ClickMiddleOf(entry));
            ASSERT_TRUE(PressKeys("ctrl+a BackSpace"));
            ASSERT_TRUE(PumpUntil([&] { return !*gtk_editable_get_text(GTK_EDITABLE(entry)); }));
            for (char const* at = word; *at; ++at) {
                std::size_t before = watch.milliseconds.size();
                std::string key = *at == ' ' ? "space" : std::string(1, *at);
                ASSERT_TRUE(PressKeys(key));
                // The frame clock is the popover's own once it is realized.
                if (!clock && gtk_widget_get_realized(popover)) {
                    clock = gtk_widget_get_frame_clock(popover);
                    painted = g_signal_connect_swapped(
                        clock, "after-paint", G_CALLBACK(+[](Watch* watch) {
                            if (!watch->changedAt)
                                return;
                            double since = (g_get_monotonic_time() - watch->changedAt) / 1000.0;
                            if (!watch->letterDrawn) {
                                watch->letterDrawn = true;
                                watch->letterMilliseconds.push_back(since);
                            }
                            if (!watch->rowsChanged)
                                return;
                            watch->milliseconds.push_back((g_get_monotonic_time() - watch->changedAt) / 1000.0);
                            watch->rowsChanged = false;
                            watch->changedAt = 0;
                        }),
                        &watch);
                }
                PumpUntil([&] { return watch.milliseconds.size() > before; }, std::chrono::seconds(5));
            }
        }
    }
    if (clock)
        g_signal_handler_disconnect(clock, painted);
    g_signal_handlers_disconnect_by_data(entry, &watch);
    g_signal_handlers_disconnect_by_data(rows, &watch);
    g_object_unref(rows);
    std::vector<double> times = watch.milliseconds;
    ASSERT_FALSE(times.empty());
    std::sort(times.begin(), times.end());
    auto at = [&](double share) { return times[std::min(times.size() - 1, std::size_t(share * times.size()))]; };
    std::vector<double> letters = watch.letterMilliseconds;
    std::sort(letters.begin(), letters.end());
    auto letterAt = [&](double share) {
        return letters.empty() ? 0.0 : letters[std::min(letters.size() - 1, std::size_t(share * letters.size()))];
    };
    std::printf("pages=%d keys=%zu p50_ms=%.1f p99_ms=%.1f max_ms=%.1f letter_p50_ms=%.1f letter_p99_ms=%.1f\n", pages,
                times.size(), at(0.5), at(0.99), times.back(), letterAt(0.5), letterAt(0.99));
}

} // namespace
} // namespace quorvi::test
