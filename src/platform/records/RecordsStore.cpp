/*
 * Runs the database work of the records on a pool of one thread and brings the answers back to a
 * main loop. A method packs its arguments into a work closure and, where it has an answer, a
 * holder shared with a second closure; Push queues both as a Job, RunJob runs the first on the
 * pool's thread and an idle source runs the second. The holder needs no lock, as the second
 * closure is queued only once the first has returned. BeginSessionRun has to be asked before
 * WriteSessionTabs and ReadLastSession, which use the run number it leaves in State.
 */
#include "platform/records/RecordsStore.h"

#include "platform/PackageIdentity.h"
#include "platform/engine/SiteDataFolder.h"
#include "platform/foundation/GLibHolders.h"
#include "platform/records/RecordsDatabase.h"
#include "platform/records/SuggestionSearch.h"

#include <glib.h>
#include <sqlite3.h>

#include <atomic>
#include <iostream>
#include <utility>

namespace platform::records {

struct Store::State {
    // Empty means a database in memory; OpenOnce empties it when the folder cannot be made ready.
    std::string path;
    // A folder to make ready first (the site-data folder), or "".
    std::string folder;
    // Where answers are attached. The store holds a reference until its destructor has seen the
    // pool finish, since a running job still needs it.
    GMainContext* context = nullptr;
    GThreadPool* pool = nullptr;
    // Only ever touched on the store's thread.
    sqlite3* database = nullptr;
    // Made by the first Suggest job that is not superseded, because it needs the open connection;
    // it has to go before that connection closes.
    std::unique_ptr<SuggestionSearch> suggestions;
    // The number of the newest Suggest call. The caller raises it while the store's thread
    // compares it, so it is atomic.
    std::atomic<unsigned long long> latestSuggestion{0};
    // The kept tabs' run begun last (SessionQueries.h); the store's thread's.
    long long sessionRun = 0;
};

namespace {

// One piece of work: `work` on the store's thread, then `done` on the main
// loop if the store is still there. Both are let go on the main loop.
struct Job {
    // Either function may be empty: WhenDone gives no work, RecordVisit no answer.
    std::function<void(sqlite3*)> work;
    std::function<void()> done;
    // Weak, so that an answer still waiting in the main loop does not keep the state alive after
    // its store is gone.
    std::weak_ptr<void> store;
};

// RunJob calls this before each job, so opening, which may wait on the disk or on locks, happens
// on the store's thread and not in the constructor.
void OpenOnce(Store::State& state)
{
    if (state.database)
        return;
    if (!state.folder.empty()) {
        if (std::string problem = engine::PrepareSiteDataFolder(state.folder); !problem.empty()) {
            std::cerr << "quorvi-browser: history cannot be kept in " << state.folder << " (" << problem
                      << "); this run's history is kept in memory only" << std::endl;
            // The empty path sends OpenRecordsDatabase to its in-memory branch.
            state.path.clear();
        }
    }
    state.database = OpenRecordsDatabase(state.path);
}

// The raw state pointer stays good here because the destructor waits for the pool before it lets
// the state go. The job passes from the pool to the idle source, whose destroy notification
// deletes it whether or not its answer was given.
void RunJob(gpointer data, gpointer stateData)
{
    auto* job = static_cast<Job*>(data);
    auto& state = *static_cast<Store::State*>(stateData);
    OpenOnce(state);
    if (job->work)
        job->work(state.database);
    // Always a source of the main loop's: g_main_context_invoke would run it
    // here, on the store's thread, whenever that loop is between turns.
    GSource* answer = g_idle_source_new();
    // An idle source starts at a lower priority, where a busy main loop could hold answers back.
    g_source_set_priority(answer, G_PRIORITY_DEFAULT);
    g_source_set_callback(
        answer,
        [](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            if (job->done && !job->store.expired())
                job->done();
            // One turn is enough; removing the source also deletes the job.
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer data) { delete static_cast<Job*>(data); });
    // From here the main loop may run and delete the job at any moment, so `job` must not be
    // touched below. The loop's context holds its own reference to the source, and the unref drops
    // only the one from its creation.
    g_source_attach(answer, state.context);
    g_source_unref(answer);
}

} // namespace

namespace {

// Lets FinishBrowser see whether Browser() has made the store, without making it.
std::atomic<Store*> browserStore{nullptr};

} // namespace

Store& Store::Browser()
{
    // Never destroyed: the program finishes its work at the end (FinishBrowser).
    static Store* store = [] {
        foundation::GCharPtr folder(g_build_filename(g_get_user_data_dir(), package::Id, nullptr));
        foundation::GCharPtr path(g_build_filename(folder.get(), "records.sqlite", nullptr));
        auto* made = new Store(path.get());
        // Set before the store is handed out, so before any job can reach OpenOnce.
        made->_state->folder = folder.get();
        browserStore = made;
        return made;
    }();
    return *store;
}

void Store::FinishBrowser()
{
    if (Store* store = browserStore)
        store->Finish();
}

// Build the store on the thread whose main loop is to hear the answers: the context taken is that
// thread's default, or the global one if it has none.
Store::Store(std::string path) : _state(std::make_shared<State>())
{
    _state->path = std::move(path);
    _state->context = g_main_context_ref_thread_default();
    // One thread: the work is done in the order asked.
    _state->pool = g_thread_pool_new(&RunJob, _state.get(), 1, FALSE, nullptr);
}

Store::~Store()
{
    // Not immediate, but waiting: the queued jobs all run before this returns. Only then may this
    // thread touch the suggestions and the connection, which is still null if no job ever ran;
    // sqlite3_close accepts that.
    g_thread_pool_free(_state->pool, FALSE, TRUE);
    _state->suggestions.reset();
    sqlite3_close(_state->database);
    g_main_context_unref(_state->context);
}

std::string const& Store::Path() const
{
    return _state->path;
}

long long Store::Now()
{
    return g_get_real_time();
}

namespace {

// Closures given here may hold a raw State pointer: the work runs before the destructor gets past
// the pool, and the answer is skipped once the store is gone.
void Push(std::shared_ptr<Store::State> const& state, std::function<void(sqlite3*)> work, std::function<void()> done)
{
    g_thread_pool_push(state->pool, new Job{std::move(work), std::move(done), state}, nullptr);
}

} // namespace

void Store::RecordVisit(std::string address, std::string title)
{
    // The time is taken now, not when the job runs, so a wait in the queue does not shift the
    // visit.
    Push(_state,
         [address = std::move(address), title = std::move(title), at = Now()](sqlite3* database) {
             InsertVisit(database, address, title, at);
         },
         {});
}

void Store::Suggest(std::string typed, std::function<void(std::vector<PageSuggestion>)> answer)
{
    // Typing "a" and then "ab" gives numbers 1 and 2. If job 1 has not started, it sees 2 and
    // skips the search; if it has already searched, the same check on the main loop drops its
    // answer.
    unsigned long long asked = ++_state->latestSuggestion;
    auto found = std::make_shared<std::vector<PageSuggestion>>();
    auto* state = _state.get();
    Push(
        _state,
        [typed = std::move(typed), found, asked, state](sqlite3* database) {
            if (asked != state->latestSuggestion)
                return;
            if (!state->suggestions)
                state->suggestions = std::make_unique<SuggestionSearch>(database);
            *found = state->suggestions->Find(typed);
        },
        [answer = std::move(answer), found, asked, state] {
            if (asked == state->latestSuggestion)
                answer(std::move(*found));
        });
}

void Store::ListVisits(std::string search, int count, std::function<void(std::vector<Visit>)> answer)
{
    // Filled on the store's thread, then moved out on the main loop. The `records::` below is
    // needed because the method's own name hides the free function.
    auto found = std::make_shared<std::vector<Visit>>();
    Push(
        _state,
        [search = std::move(search), count, found](sqlite3* database) {
            *found = records::ListVisits(database, search, count);
        },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::DeleteVisit(long long id, std::function<void()> done)
{
    auto deleteVisit = [id](sqlite3* database) { records::DeleteVisit(database, id); };
    Push(_state, deleteVisit, std::move(done));
}

void Store::ClearHistory(std::function<void()> done)
{
    Push(
        _state,
        [state = _state.get()](sqlite3* database) {
            // The run is read inside the job, after any BeginSessionRun asked earlier has set it.
            // With no run begun it is 0, which no begun run has, so the tabs of all begun runs go.
            DeleteAllVisits(database);
            ForgetKeptTabs(database, state->sessionRun);
        },
        std::move(done));
}

void Store::ToggleBookmark(std::string address, std::string title, std::function<void(bool)> answer)
{
    auto bookmarked = std::make_shared<bool>(false);
    Push(
        _state,
        [address = std::move(address), title = std::move(title), at = Now(), bookmarked](sqlite3* database) {
            *bookmarked = records::ToggleBookmark(database, address, title, at);
        },
        [answer = std::move(answer), bookmarked] {
            // RunJob's own check sees only this closure, which is never empty, so an empty
            // `answer` has to be caught here.
            if (answer)
                answer(*bookmarked);
        });
}

void Store::ListBookmarks(std::string search, int count, std::function<void(std::vector<Bookmark>)> answer)
{
    auto found = std::make_shared<std::vector<Bookmark>>();
    Push(
        _state,
        [search = std::move(search), count, found](sqlite3* database) {
            *found = records::ListBookmarks(database, search, count);
        },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::DeleteBookmark(long long id, std::function<void()> done)
{
    auto deleteBookmark = [id](sqlite3* database) { records::DeleteBookmark(database, id); };
    Push(_state, deleteBookmark, std::move(done));
}

void Store::RecordDownload(std::string address, std::string file, bool succeeded)
{
    Push(_state,
         [download = PastDownload{0, std::move(address), std::move(file), Now(), succeeded}](sqlite3* database) {
             InsertDownload(database, download);
         },
         {});
}

void Store::ListDownloads(int count, std::function<void(std::vector<PastDownload>)> answer)
{
    auto found = std::make_shared<std::vector<PastDownload>>();
    Push(
        _state, [count, found](sqlite3* database) { *found = records::ListDownloads(database, count); },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::FindDownload(long long id, std::function<void(std::optional<PastDownload>)> answer)
{
    auto found = std::make_shared<std::optional<PastDownload>>();
    Push(
        _state, [id, found](sqlite3* database) { *found = records::FindDownload(database, id); },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::ClearDownloads(std::function<void()> done)
{
    Push(_state, &DeleteAllDownloads, std::move(done));
}

void Store::WhenDone(std::function<void()> done)
{
    // The one thread reaches this job after all earlier ones, so its answer is attached behind
    // theirs.
    Push(_state, {}, std::move(done));
}

void Store::BeginSessionRun()
{
    Push(_state, [state = _state.get()](sqlite3* database) { state->sessionRun = records::BeginSessionRun(database); },
         {});
}

void Store::WriteSessionTabs(SessionTabs session)
{
    Push(_state,
         [state = _state.get(), session = std::move(session)](sqlite3* database) {
             records::WriteSessionTabs(database, state->sessionRun, session);
         },
         {});
}

void Store::ReadLastSession(std::function<void(SessionTabs)> answer)
{
    auto found = std::make_shared<SessionTabs>();
    Push(
        _state,
        [state = _state.get(), found](sqlite3* database) {
            *found = records::ReadLastSession(database, state->sessionRun);
        },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::KeepClosedTab(ClosedTab closed)
{
    Push(_state,
         [closed = std::move(closed), at = Now()](sqlite3* database) { records::KeepClosedTab(database, closed, at); },
         {});
}

void Store::TakeClosedTab(std::function<void(std::optional<ClosedTab>)> answer)
{
    auto found = std::make_shared<std::optional<ClosedTab>>();
    Push(
        _state, [found](sqlite3* database) { *found = records::TakeClosedTab(database); },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

// Signals from the work and not from `done`, which would need a running main loop. Called on the
// store's own thread it would wait for ever, its job queued behind the caller.
void Store::Finish()
{
    struct Finished {
        GMutex lock;
        GCond signal;
        bool done = false;
    };
    // Shared, because the job keeps its copy until the main loop drops it, which may be after this
    // call returns.
    auto finished = std::make_shared<Finished>();
    g_mutex_init(&finished->lock);
    g_cond_init(&finished->signal);
    Push(_state,
         [finished](sqlite3*) {
             g_mutex_lock(&finished->lock);
             finished->done = true;
             g_cond_signal(&finished->signal);
             g_mutex_unlock(&finished->lock);
         },
         {});
    g_mutex_lock(&finished->lock);
    // The flag covers a job that ended before the wait began, and the loop a wake-up without a
    // signal.
    while (!finished->done)
        g_cond_wait(&finished->signal, &finished->lock);
    g_mutex_unlock(&finished->lock);
    g_cond_clear(&finished->signal);
    g_mutex_clear(&finished->lock);
}

void Store::FindPermission(std::string site, std::vector<std::string> kinds,
                           std::function<void(std::optional<bool>)> answer)
{
    auto found = std::make_shared<std::optional<bool>>();
    Push(
        _state,
        [site = std::move(site), kinds = std::move(kinds), found](sqlite3* database) {
            *found = records::FindPermission(database, site, kinds);
        },
        [answer = std::move(answer), found] { answer(*found); });
}

void Store::RememberPermission(std::string site, std::vector<std::string> kinds, bool allowed)
{
    Push(_state,
         [site = std::move(site), kinds = std::move(kinds), allowed, at = Now()](sqlite3* database) {
             // All kinds are set within one job, so no other job of this store runs between them.
             for (std::string const& kind : kinds)
                 SetPermission(database, {site, kind, allowed, at});
         },
         {});
}

void Store::ListPermissions(std::function<void(std::vector<SitePermission>)> answer)
{
    auto found = std::make_shared<std::vector<SitePermission>>();
    Push(
        _state, [found](sqlite3* database) { *found = records::ListPermissions(database); },
        [answer = std::move(answer), found] { answer(std::move(*found)); });
}

void Store::ForgetPermission(std::string site, std::string kind, std::function<void()> done)
{
    // Site and kind together are the table's primary key, so it takes both to name one answer.
    Push(
        _state,
        [site = std::move(site), kind = std::move(kind)](sqlite3* database) { DeletePermission(database, site, kind); },
        std::move(done));
}

} // namespace platform::records
