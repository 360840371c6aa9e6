#pragma once

#include "platform/records/BookmarkQueries.h"
#include "platform/records/DownloadQueries.h"
#include "platform/records/HistoryQueries.h"
#include "platform/records/PermissionQueries.h"
#include "platform/records/SessionQueries.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::records {

// What the browser remembers (the pages visited, the bookmarks, the past
// downloads, the sites' permission answers, the kept tabs), in one SQLite
// database. Every read and write runs on the store's own thread, one after
// another in the order asked; answers come back on the main loop, which
// never waits on the database. The database opens on that thread with the
// first work (RecordsDatabase.h).
class Store {
public:
    // The browser's records: `records.sqlite` in the site-data folder (in
    // memory when that folder cannot be used).
    static Store& Browser();
    // Finishes the work asked of the browser's records, if any was (Finish).
    static void FinishBrowser();

    // A store over the database at `path` ("" in memory). Going, it waits
    // for the work already asked of it; answers not yet given are dropped.
    explicit Store(std::string path);
    ~Store();
    Store(Store const&) = delete;
    Store& operator=(Store const&) = delete;

    std::string const& Path() const;

    // A visit of `address` (its display form) titled `title`, now.
    void RecordVisit(std::string address, std::string title);
    // The pages for what the person typed. Each call supersedes the one
    // before: an older one still waiting, or whose answer has not come
    // back yet, gives none.
    void Suggest(std::string typed, std::function<void(std::vector<PageSuggestion>)> answer);
    void ListVisits(std::string search, int count, std::function<void(std::vector<Visit>)> answer);
    void DeleteVisit(long long id, std::function<void()> done = {});
    // Forgets the visits, and with them the closed tabs and the last
    // session's (their histories); the open tabs are kept as they are.
    void ClearHistory(std::function<void()> done = {});
    // Bookmarks `address` (its display form), or takes its bookmark away:
    // `answer` hears whether it is bookmarked now.
    void ToggleBookmark(std::string address, std::string title, std::function<void(bool bookmarked)> answer);
    void ListBookmarks(std::string search, int count, std::function<void(std::vector<Bookmark>)> answer);
    void DeleteBookmark(long long id, std::function<void()> done = {});
    // A download of `address` into the file at `file` ended, now.
    void RecordDownload(std::string address, std::string file, bool succeeded);
    void ListDownloads(int count, std::function<void(std::vector<PastDownload>)> answer);
    void FindDownload(long long id, std::function<void(std::optional<PastDownload>)> answer);
    void ClearDownloads(std::function<void()> done = {});
    // The person's answer to `site` for all of `kinds` (PermissionQueries.h).
    void FindPermission(std::string site, std::vector<std::string> kinds,
                        std::function<void(std::optional<bool>)> answer);
    void RememberPermission(std::string site, std::vector<std::string> kinds, bool allowed);
    void ListPermissions(std::function<void(std::vector<SitePermission>)> answer);
    void ForgetPermission(std::string site, std::string kind, std::function<void()> done = {});
    // The kept tabs (SessionQueries.h). A window that keeps its tabs begins
    // a run first; the calls below are about the run begun last.
    void BeginSessionRun();
    void WriteSessionTabs(SessionTabs session);
    void ReadLastSession(std::function<void(SessionTabs)> answer);
    void KeepClosedTab(ClosedTab closed);
    void TakeClosedTab(std::function<void(std::optional<ClosedTab>)> answer);
    // Once everything asked before is done.
    void WhenDone(std::function<void()> done);

    // Waits for everything asked before to be done, for the end of the
    // program, when the main loop no longer runs.
    void Finish();

    // The current time as the records keep it: microseconds since 1970.
    static long long Now();

    // What the store's thread and the main loop share (RecordsStore.cpp).
    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace platform::records
