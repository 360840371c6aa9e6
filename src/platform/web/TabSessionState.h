#pragma once

#include "platform/records/SessionQueries.h"

#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// What a tab knows of its page as it is kept.
struct TabToKeep {
    // The address of the page shown, or the one asked for before any showed.
    std::string address;
    std::string title;
    // An error page, a page for a process that keeps ending, a POST answer:
    // such a tab comes back to its address alone, with no history to go
    // back to, as one showing a page of the browser's own does.
    bool addressOnly = false;
};

// A tab as it is kept for reopening (records/SessionQueries.h): its address
// in display form, its title, the engine's session state of the view (its
// back and forward history) and its zoom. Nothing for a tab with no
// address. A history with user info in any of its addresses is not kept:
// the tab then comes back to its address alone.
std::optional<records::KeptTab> KeepTab(WebKitWebView* view, TabToKeep const& tab);

// Gives a new view (no page loaded yet) the kept zoom and history: whether
// the view then has an entry to load. A session state the engine refuses,
// or one with no entry, gives false: the tab is to load its address.
bool RestoreTab(WebKitWebView* view, records::KeptTab const& kept);

// Whether the browsing session lasts between runs: nothing of an ephemeral
// one is kept.
bool TabsAreKept();

} // namespace platform::web
