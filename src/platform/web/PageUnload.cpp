#include "platform/web/PageUnload.h"

#include "platform/foundation/GObjectPtr.h"
#include "platform/web/PageStateCheck.h"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace platform::web {
namespace {

// A hook for the benchmarks (bench/tabs), which cannot wait ten minutes:
// QUORVI_BENCH_IDLE_TAB_SECONDS, read once.
std::chrono::milliseconds StartIdleTime()
{
    char const* bench = g_getenv("QUORVI_BENCH_IDLE_TAB_SECONDS");
    guint64 seconds = 0;
    if (bench && g_ascii_string_to_unsigned(bench, 10, 1, 24 * 3600, &seconds, nullptr))
        return std::chrono::seconds(seconds);
    return std::chrono::minutes(10);
}

std::chrono::milliseconds& IdleTime()
{
    static std::chrono::milliseconds time = StartIdleTime();
    return time;
}

// A page that had to stay is asked again after this long, or after the idle
// time when that is shorter.
constexpr std::chrono::milliseconds recheckTime = std::chrono::minutes(1);
// A page too busy to answer in this time stays.
constexpr guint answerSeconds = 10;
// A timer may fire a little before the clock it is compared with says.
constexpr gint64 slackMicroseconds = 50 * 1000;

unsigned Milliseconds(std::chrono::milliseconds time)
{
    return unsigned(std::max<std::chrono::milliseconds::rep>(time.count(), 1));
}

unsigned RecheckMilliseconds()
{
    return Milliseconds(std::min(recheckTime, IdleTabTime()));
}

} // namespace

std::chrono::milliseconds IdleTabTime()
{
    return IdleTime();
}

void SetIdleTabTime(std::chrono::milliseconds time)
{
    IdleTime() = time;
}

struct PageUnload::Check {
    std::weak_ptr<Group> group;
    PageUnload* starter = nullptr; // whose timer began it; it cancels the check as it goes
    std::vector<PageUnload*> asked;
    foundation::GObjectPtr<GCancellable> cancellable;
    size_t pending = 0;
    bool mustStay = false;
    guint timeout = 0;
};

// The views that may share a web process, and the check asking them.
struct PageUnload::Group {
    std::vector<PageUnload*> members;
    std::shared_ptr<Check> check;

    // Gives whose timer had begun the check, if one was under way.
    PageUnload* Cancel()
    {
        auto cancelled = std::exchange(check, nullptr);
        if (!cancelled)
            return nullptr;
        g_cancellable_cancel(cancelled->cancellable.get());
        if (cancelled->timeout)
            g_source_remove(std::exchange(cancelled->timeout, 0));
        return cancelled->starter;
    }
};

PageUnload::PageUnload(WebKitWebView* view, GtkWidget* widget, PageTyping const& typing, std::function<bool()> mustStay,
                       std::function<void()> expectEnd, std::function<void(engine::WebProcessStartBlock)> cannotStart)
    : _view(view), _widget(widget), _mustStay(std::move(mustStay)), _expectEnd(std::move(expectEnd)),
      _cannotStart(std::move(cannotStart)), _group(std::make_shared<Group>()), _typing(typing),
      _hiddenSince(g_get_monotonic_time())
{
    _group->members.push_back(this);
    WatchPageState(view);
    Arm(Milliseconds(IdleTabTime()));
}

PageUnload::~PageUnload()
{
    Disarm();
    PageUnload* starter = _group->Cancel();
    std::erase(_group->members, this);
    // The others still wait for their turn.
    if (starter && starter != this)
        starter->Arm(RecheckMilliseconds());
}

void PageUnload::Hidden()
{
    if (_hiddenSince)
        return;
    _hiddenSince = g_get_monotonic_time();
    Arm(Milliseconds(IdleTabTime()));
}

void PageUnload::Shown()
{
    _hiddenSince.reset();
    Disarm();
    _group->Cancel();
    if (!_unloaded)
        return;
    // The engine would abort the whole browser on a start that fails.
    if (auto block = engine::WhatKeepsWebProcessFromStarting()) {
        _cannotStart(*block);
        return;
    }
    _unloaded = false;
    if (auto recover = std::exchange(_recoverWhenShown, {}))
        recover();
    else
        webkit_web_view_reload(_view);
}

bool PageUnload::RecoverWhenShown(std::function<void()> recover)
{
    if (!_hiddenSince)
        return false;
    _unloaded = true;
    _recoverWhenShown = std::move(recover);
    return true;
}

void PageUnload::StartUnloaded(std::function<void()> load)
{
    _unloaded = true;
    _recoverWhenShown = std::move(load);
}

void PageUnload::OpenedBy(PageUnload& opener)
{
    if (opener._group == _group)
        return;
    _group->Cancel();
    opener._group->Cancel();
    auto joining = std::exchange(_group->members, {});
    for (PageUnload* member : joining) {
        member->_group = opener._group;
        opener._group->members.push_back(member);
    }
}

void PageUnload::Arm(unsigned milliseconds)
{
    Disarm();
    _timer = g_timeout_add(
        milliseconds,
        [](gpointer self) {
            static_cast<PageUnload*>(self)->OnIdle();
            return G_SOURCE_REMOVE;
        },
        this);
}

void PageUnload::Disarm()
{
    if (_timer)
        g_source_remove(std::exchange(_timer, 0));
}

// What the view itself knows, without asking the page.
bool PageUnload::MayEndNow() const
{
    WebKitWebView* view = _view;
    char const* uri = webkit_web_view_get_uri(view);
    // In a window, out of sight: a closed tab's page stays as it is.
    bool outOfSight = gtk_widget_get_root(_widget) && !gtk_widget_get_mapped(_widget);
    return uri && *uri && outOfSight && !webkit_web_view_is_loading(view) && !webkit_web_view_is_playing_audio(view) &&
           webkit_web_view_get_camera_capture_state(view) == WEBKIT_MEDIA_CAPTURE_STATE_NONE &&
           webkit_web_view_get_microphone_capture_state(view) == WEBKIT_MEDIA_CAPTURE_STATE_NONE &&
           webkit_web_view_get_display_capture_state(view) == WEBKIT_MEDIA_CAPTURE_STATE_NONE && !_typing.Typed() &&
           !_mustStay();
}

// The last of the group to have gone out of sight for long enough asks
// every page of it; the others' timers end here.
void PageUnload::OnIdle()
{
    _timer = 0;
    std::shared_ptr<Group> group = _group;
    if (group->check)
        return;
    gint64 idle = std::chrono::duration_cast<std::chrono::microseconds>(IdleTabTime()).count();
    gint64 now = g_get_monotonic_time();
    for (PageUnload* member : group->members)
        if (!member->_hiddenSince || now - *member->_hiddenSince + slackMicroseconds < idle)
            return;
    std::vector<PageUnload*> loaded;
    for (PageUnload* member : group->members) {
        if (member->_unloaded)
            continue;
        if (!member->MayEndNow()) {
            ++member->_timesKept;
            Arm(RecheckMilliseconds());
            return;
        }
        loaded.push_back(member);
    }
    if (loaded.empty())
        return;

    auto check = std::make_shared<Check>();
    check->group = group;
    check->starter = this;
    check->asked = loaded;
    check->cancellable = foundation::GObjectPtr<GCancellable>::Adopt(g_cancellable_new());
    check->pending = loaded.size();
    group->check = check;
    check->timeout = g_timeout_add_seconds(
        answerSeconds,
        [](gpointer data) {
            auto* late = static_cast<Check*>(data);
            late->timeout = 0;
            late->mustStay = true;
            late->starter->Finish(*late);
            return G_SOURCE_REMOVE;
        },
        check.get());
    for (PageUnload* member : loaded) {
        AskWhetherPageMustStay(member->_view, member->_typing.Acted(), check->cancellable.get(),
                               [weak = std::weak_ptr<Check>(check)](bool mustStay) {
                                   auto answered = weak.lock();
                                   if (!answered)
                                       return;
                                   answered->mustStay = answered->mustStay || mustStay;
                                   if (--answered->pending == 0 || mustStay)
                                       answered->starter->Finish(*answered);
                               });
    }
}

void PageUnload::Finish(Check& check)
{
    auto group = check.group.lock();
    if (!group || group->check.get() != &check)
        return;
    // Held until the end: the group lets go of it here.
    std::shared_ptr<Check> done = group->check;
    group->Cancel();
    // While the pages answered, one may have begun to load or play.
    bool mayEnd = !done->mustStay;
    for (PageUnload* member : group->members) {
        bool asked = std::find(done->asked.begin(), done->asked.end(), member) != done->asked.end();
        if (!member->_hiddenSince || (asked && !member->MayEndNow()) || (!asked && !member->_unloaded))
            mayEnd = false;
    }
    if (!mayEnd) {
        for (PageUnload* member : done->asked)
            ++member->_timesKept;
        Arm(RecheckMilliseconds());
        return;
    }
    // All are marked first: ending one process ends the others' pages in it.
    std::vector<PageUnload*> ending;
    for (PageUnload* member : group->members)
        if (!std::exchange(member->_unloaded, true)) {
            member->_expectEnd();
            ending.push_back(member);
        }
    for (PageUnload* member : ending)
        webkit_web_view_terminate_web_process(member->_view);
}

void PageUnload::OnLoadChanged(int event)
{
    // Loaded again, whoever asked for it.
    if (event == WEBKIT_LOAD_STARTED) {
        _unloaded = false;
        _recoverWhenShown = {};
    }
}

} // namespace platform::web
