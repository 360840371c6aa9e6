// How long the store takes to answer the address box with a large history: the
// store filled with N pages (default 100000), then for each of a set of
// typed texts, the time from asking the store (as a keystroke does) to its
// answer back on the main loop. Prints p50 and p99 in milliseconds. The
// drawing of the list is not included.

#include "platform/records/RecordsStore.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using platform::records::PageSuggestion;
using platform::records::Store;

namespace {

void RunUntil(bool const& done)
{
    while (!done)
        g_main_context_iteration(nullptr, TRUE);
}

} // namespace

int main(int argc, char** argv)
{
    int pages = argc > 1 ? std::atoi(argv[1]) : 100000;
    char* folder = g_dir_make_tmp("quorvi-bench-suggestions-XXXXXX", nullptr);
    std::string path = std::string(folder) + "/records.sqlite";
    {
        Store store(path);
        char const* words[] = {"python", "словарь", "docs", "library", "news", "погода", "mail", "video", "maps"};
        for (int i = 0; i < pages; ++i)
            store.RecordVisit("https://site" + std::to_string(i % 5000) + ".test/" + words[i % 9] + "/" +
                                  std::to_string(i),
                              std::string(words[(i / 9) % 9]) + " page " + std::to_string(i));
        bool filled = false;
        store.WhenDone([&] { filled = true; });
        RunUntil(filled);

        char const* typed[] = {"p",      "py",      "pyt",     "pyth",   "pytho",
                               "python", "c",       "ck",      "ckj",    "ckjd",
                               "ckjdf",  "ckjdfh",  "ckjdfhm", "site12", "site123.test/news",
                               "zzz",    "page 99", "d",       "do",     "doc",
                               "docs",   "знерщт"};
        std::vector<double> times;
        for (int round = 0; round < 5; ++round) {
            for (char const* text : typed) {
                bool answered = false;
                gint64 asked = g_get_monotonic_time();
                gint64 came = 0;
                store.Suggest(text, [&](std::vector<PageSuggestion>) {
                    came = g_get_monotonic_time();
                    answered = true;
                });
                RunUntil(answered);
                times.push_back((came - asked) / 1000.0);
            }
        }
        std::sort(times.begin(), times.end());
        auto at = [&](double share) { return times[std::min(times.size() - 1, std::size_t(share * times.size()))]; };
        std::printf("suggestions, %d pages, %zu questions: p50 %.1f ms, p99 %.1f ms, most %.1f ms\n", pages,
                    times.size(), at(0.5), at(0.99), times.back());
    }
    std::string command = std::string("rm -rf '") + folder + "'";
    g_free(folder);
    return std::system(command.c_str()) == 0 ? 0 : 1;
}
