#pragma once

// The tabs the browser keeps: those the person closed in this run (the
// newest first, for reopening) and the window's tabs of each run (the last
// session). Each runs on the store's own thread (RecordsStore.h).

#include <optional>
#include <string>
#include <vector>

typedef struct sqlite3 sqlite3;

namespace platform::records {

// A tab as it is kept: its address (display form, no user info), its
// title, the engine's session state of it (its back and forward history,
// serialized; empty for none) and its zoom.
struct KeptTab {
    std::string address;
    std::string title;
    std::string state;
    double zoom = 1.0;
};

// A closed tab and the place in the strip it stood at (from 0).
struct ClosedTab {
    KeptTab tab;
    int position = 0;
};

// The window's tabs in the strip's order, and which one was selected.
struct SessionTabs {
    std::vector<KeptTab> tabs;
    int selected = 0;
};

// How many closed tabs are kept: the oldest beyond go.
constexpr int closedTabsKept = 25;

// Begins a new run: gives its number, keeps the run before it as the last
// session (older ones go) and forgets the closed tabs of earlier runs.
long long BeginSessionRun(sqlite3* database);
// The window's tabs of `run` now, in place of those written before.
void WriteSessionTabs(sqlite3* database, long long run, SessionTabs const& session);
// The tabs of the latest run before `run`.
SessionTabs ReadLastSession(sqlite3* database, long long run);

void KeepClosedTab(sqlite3* database, ClosedTab const& closed, long long at);
// The newest closed tab, which is no longer kept.
std::optional<ClosedTab> TakeClosedTab(sqlite3* database);

// Forgets the closed tabs and every run's tabs but `run`'s.
void ForgetKeptTabs(sqlite3* database, long long run);

} // namespace platform::records
