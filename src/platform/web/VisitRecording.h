#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// What the tab knows of a top-level navigation as it completes.
struct CompletedNavigation {
    // The address the view reports for the page shown.
    std::string_view uri;
    // Whether it loaded (no error page in its place).
    bool loaded = false;
    // The page answers a form sent with POST (or stands in for that answer).
    bool answersPost = false;
    // The page is one of the browser's own (a process that keeps ending).
    bool browserPage = false;
};

// The address a completed navigation is remembered under in the history:
// its display form, without user info. Nothing for what is never
// remembered: a load that failed (its error page), a page of the browser's
// own, a POST answer, and any address but an http, https or file one
// (data:, blob:, about:, the browser's quorvi-page:).
std::optional<std::string> RememberedAddress(CompletedNavigation const& navigation);

// Records each of a tab's completed navigations that is to be remembered
// in the browser's records (records/RecordsStore.h), with its title.
class VisitRecording {
public:
    void Completed(CompletedNavigation const& navigation, std::string const& title);
};

} // namespace platform::web
