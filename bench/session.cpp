// Runs a browser through one session and measures it; prints one line of
// key=value pairs.
//
//   quorvi-bench-session --log FILE --new-tab ACTION [--tabs 1,10,50]
//                        [--settle S] [--gap S] [--timeout S] [--window WxH]
//                        [--scroll S] [--idle S] [--switches N]
//                        [--switch-keys page|focus] [--unloaded S] [--restore S]
//                        [--navigate ADDRESS] [--end-first S] -- PROGRAM ARGS...
//
// FILE is the loopback server's request log: every "<microseconds> /loaded"
// line in it is a page's load event; a "page_ms=MS" after the path is the
// page's own time from its navigation's start to that event. The session:
//   1. starts PROGRAM and waits for its first top-level window to be mapped
//      (mapped_ms) and for the home page's load event (loaded_ms, and the
//      page's own home_page_ms where it reports one), both from the exec;
//      with --window, it makes the window that size first;
//   1a. with --navigate, GAP seconds later, types ADDRESS into the address
//      box (Ctrl+L) and presses Return: from the Return to that page's load
//      event (navigate_ms), and the page's own time (navigate_page_ms);
//   2. opens new tabs one at a time, GAP seconds apart, until the largest
//      count of --tabs is open; each new tab's time runs from the input event
//      that asks for it to the load event of its page (newtab_ms=...);
//   3. at each count of --tabs, waits SETTLE seconds and reads the memory of
//      the browser (ui_*) and of its whole process tree (tree_*, procs) from
//      /proc/PID/smaps_rollup, suffixed with the count: tree_dirty_10=KiB;
//   4. with --scroll, after the first count's reading, turns the mouse wheel
//      down over the middle of the window for S seconds (25 notches a second)
//      and counts the frames the window shows over its middle meanwhile, as
//      the X server reports them drawn (ScreenFrames): frames a second,
//      the longest interval between two, how many over 25 ms (screen_fps,
//      screen_longest, screen_long); then waits for the page's report of
//      its requestAnimationFrame callbacks, a line
//      "<microseconds> /frames frames=N&p50=MS&..." in FILE (scroll_frames,
//      scroll_p50, ...);
//   5. with --idle, once the last tab has loaded, waits until S seconds have
//      passed since, and reads the memory again (suffixed _idle);
//   6. with --switches, once the tabs are open (two: the last in front),
//      clicks the page and presses Ctrl+Page_Up, then Ctrl+Page_Down, N times
//      in all, GAP seconds apart, each timed from the key to the moment the page in
//      front learns it is visible: a line "<microseconds> /visible
//      at=MICROSECONDS" in FILE, the page's own clock (switch_ms=...); with
//      --switch-keys focus, without the click: the keys go where the focus is;
//   7. with --unloaded, then waits S seconds with the last tab in front
//      (the browser unloads the others meanwhile, told so by its bench
//      hook) and switches to the first tab once more: from the key to the load event
//      of the tab it shows (unloaded_ms), after reading the memory once more
//      (suffixed _unloaded);
//   8. with --restore, once the home page has loaded and settled, presses
//      Ctrl+Shift+T (quorvi-browser brings back its last session): from the
//      key to the next load event (restore_ms); then waits S seconds and
//      reads the memory again (suffixed _restored);
//   9. with --end-first, kills the oldest web process (the first tab's, out
//      of sight) with SIGKILL, waits S seconds and reads the memory again
//      (suffixed _ended).
// Then it stops the whole process tree.
//
// ACTION is what a user does for a new tab, sent through the XTEST extension:
//   click:X,Y   a click at X,Y in the window (a negative X counts from its right edge)
//   keys:TEXT   Ctrl+T, TEXT typed, then Return; the time runs from the Return
//
// It makes itself the reaper of orphans, so helper processes that outlive
// their parents are still counted and stopped.

#include "ProcessTree.h"
#include "ScreenFrames.h"

#include "platform/foundation/ProcessStat.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace bench;

namespace {

struct Options {
    std::string log;
    std::string action;
    std::vector<int> tabs{1};
    double settle = 3;
    double gap = 0.5;
    double timeout = 60;
    int width = 0;
    int height = 0;
    double scroll = 0;
    double idle = 0;
    int switches = 0;
    bool clickFirst = true;
    double unloaded = -1;
    double restore = -1;
    std::string navigate;
    double endFirst = -1;
    char** program = nullptr;
};

// Follows the server's log and finds requests in it: load events, frame
// reports.
class LoadLog {
public:
    explicit LoadLog(std::string path) : _path(std::move(path)) {}

    // The wall-clock time of the first load event at or after SINCE, waiting
    // for it until TIMEOUT seconds have gone by.
    long long WaitForLoad(long long since, double timeout)
    {
        std::string unused;
        return WaitFor("/loaded", since, timeout, unused);
    }

    // The same, with the page's own time to it (page_ms=) where it gave one,
    // as " KEY=MS".
    long long WaitForLoad(long long since, double timeout, std::string const& key, std::string& pageTime)
    {
        std::string rest;
        long long at = WaitFor("/loaded", since, timeout, rest);
        auto found = rest.find("page_ms=");
        if (at >= 0 && found != std::string::npos)
            pageTime = " " + key + "=" + std::to_string(std::atof(rest.c_str() + found + 8));
        return at;
    }

    // The same for the first request for PATH, and what followed the path
    // on its line (the query).
    long long WaitFor(std::string const& path, long long since, double timeout, std::string& rest)
    {
        double deadline = Now() + timeout;
        while (true) {
            for (auto const& request : _requests)
                if (request.at >= since && request.path == path) {
                    rest = request.rest;
                    return request.at;
                }
            if (Now() > deadline)
                return -1;
            ReadNew();
            usleep(1000);
        }
    }

private:
    struct Request {
        long long at;
        std::string path;
        std::string rest;
    };

    void ReadNew()
    {
        std::ifstream file(_path);
        file.seekg(_offset);
        std::string line;
        while (std::getline(file, line) && !file.eof()) {
            _offset += std::streamoff(line.size() + 1);
            std::istringstream fields(line);
            Request request{};
            if (fields >> request.at >> request.path) {
                std::getline(fields >> std::ws, request.rest);
                _requests.push_back(std::move(request));
            }
        }
    }

    std::string _path;
    std::streamoff _offset = 0;
    std::vector<Request> _requests;
};

bool OwnedBy(Display* display, Window window, std::set<pid_t> const& pids)
{
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool owned = false;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        owned = pids.count(pid_t(*reinterpret_cast<unsigned long*>(data))) > 0;
    if (data)
        XFree(data);
    return owned;
}

Window WaitForWindow(Display* display, pid_t child, double started, double timeout)
{
    while (true) {
        if (Now() - started > timeout) {
            StopAll(child);
            Fail("no window was mapped within the time limit");
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited before showing a window");
        if (!XPending(display)) {
            pollfd wait{ConnectionNumber(display), POLLIN, 0};
            poll(&wait, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        auto below = Descendants();
        if (OwnedBy(display, event.xmap.window, std::set<pid_t>(below.begin(), below.end())))
            return event.xmap.window;
    }
}

// Moves the pointer to the middle of the window (keys go to the window under
// the pointer: there is no window manager); gives the window's attributes.
XWindowAttributes PointAtMiddle(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int left = 0, top = 0;
    Window unused;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &unused);
    XTestFakeMotionEvent(display, -1, left + attributes.width / 2, top + attributes.height / 2, 0);
    return attributes;
}

// Clicks the page in the middle of the window, so the keys go to the page
// (MiniBrowser's address box keeps Ctrl+Page_Up), then presses Ctrl+Page_Up
// (the tab before) or Ctrl+Page_Down (the one after), which both browsers
// answer; gives the wall-clock time of the second key's press.
long long SwitchTab(Display* display, Window window, bool before, bool clickFirst)
{
    PointAtMiddle(display, window);
    if (clickFirst) {
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
    }
    XSync(display, False);
    usleep(200000);
    KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    KeyCode pageCode = XKeysymToKeycode(display, before ? XK_Page_Up : XK_Page_Down);
    XTestFakeKeyEvent(display, controlCode, True, 0);
    XSync(display, False);
    long long at = RealMicroseconds();
    XTestFakeKeyEvent(display, pageCode, True, 0);
    XTestFakeKeyEvent(display, pageCode, False, 0);
    XTestFakeKeyEvent(display, controlCode, False, 0);
    XSync(display, False);
    return at;
}

// Sends one key, with Shift when the keyboard map needs it for KEYSYM.
void Key(Display* display, KeySym keysym, bool control = false)
{
    KeyCode code = XKeysymToKeycode(display, keysym);
    if (!code)
        Fail("the keyboard has no key for a character of the text");
    bool shift = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
    KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(display, controlCode, True, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, 0);
    if (control)
        XTestFakeKeyEvent(display, controlCode, False, 0);
}

// Does what a user does for a new tab; gives the wall-clock time of the
// input event that asks for the page.
long long AskForNewTab(Display* display, Window window, std::string const& action)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int left = 0, top = 0;
    Window unused;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &unused);

    long long at = 0;
    if (action.rfind("click:", 0) == 0) {
        int x = 0, y = 0;
        if (std::sscanf(action.c_str() + 6, "%d,%d", &x, &y) != 2)
            Fail("--new-tab click:X,Y");
        if (x < 0)
            x += attributes.width;
        XTestFakeMotionEvent(display, -1, left + x, top + y, 0);
        XSync(display, False);
        at = RealMicroseconds();
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
    } else if (action.rfind("keys:", 0) == 0) {
        // Keys go to the window under the pointer: there is no window manager.
        XTestFakeMotionEvent(display, -1, left + attributes.width / 2, top + attributes.height / 2, 0);
        Key(display, XK_t, true);
        for (char c : action.substr(5))
            Key(display, KeySym(static_cast<unsigned char>(c)));
        XSync(display, False);
        at = RealMicroseconds();
        Key(display, XK_Return);
    } else {
        Fail("--new-tab click:X,Y or keys:TEXT");
    }
    XSync(display, False);
    return at;
}

void Sleep(double seconds)
{
    if (seconds > 0)
        usleep(useconds_t(seconds * 1e6));
}

// Ctrl+L, ADDRESS typed, then Return, as a user goes to a page; gives the
// wall-clock time of the Return.
long long GoTo(Display* display, Window window, std::string const& address)
{
    PointAtMiddle(display, window);
    Key(display, XK_l, true);
    XSync(display, False);
    usleep(200000);
    for (char c : address)
        Key(display, KeySym(static_cast<unsigned char>(c)));
    XSync(display, False);
    usleep(200000);
    long long at = RealMicroseconds();
    Key(display, XK_Return);
    XSync(display, False);
    return at;
}

// Without a window manager the X server makes the window that size as asked,
// and the toolkit lays it out anew.
void Resize(Display* display, Window window, int width, int height)
{
    XMoveResizeWindow(display, window, 0, 0, unsigned(width), unsigned(height));
    XSync(display, False);
}

// Turns the wheel down over the middle of the window, 25 notches a second
// for SECONDS, and counts the frames the window shows over that middle
// meanwhile: the intervals that begin while the wheel turns.
FrameFigures ScrollDown(Display* display, Window window, double seconds)
{
    XWindowAttributes const attributes = PointAtMiddle(display, window);
    XSync(display, False);
    ScreenFrames screen(display, window);
    auto microseconds = [] { return static_cast<long long>(Now() * 1e6); };
    long long began = microseconds();
    long long end = began + static_cast<long long>(seconds * 1e6);
    for (long long next = began, now = began; now < end; now = microseconds()) {
        if (now >= next) {
            XTestFakeButtonEvent(display, 5, True, 0);
            XTestFakeButtonEvent(display, 5, False, 0);
            XFlush(display);
            next += 40000;
        }
        screen.Read(std::min(next, end) - now);
    }
    // A second more, for the interval that runs past the last notch.
    for (long long now = microseconds(); now < end + 1000000; now = microseconds())
        screen.Read(end + 1000000 - now);
    auto frames = FramesOver(screen.drawn(), attributes.width / 2, attributes.height / 2);
    if (std::getenv("QUORVI_BENCH_VERBOSE"))
        std::fprintf(stderr, "  scrolling: %zu rectangles drawn into the window, in %zu frames over its middle\n",
                     screen.drawn().size(), frames.size());
    return FiguresBetween(frames, began, end);
}

// "frames=N&p50=MS&..." as " scroll_frames=N scroll_p50=MS ...".
std::string ScrollFigures(std::string const& query)
{
    std::ostringstream out;
    std::istringstream pairs(query);
    std::string pair;
    while (std::getline(pairs, pair, '&'))
        if (pair.find('=') != std::string::npos)
            out << " scroll_" << pair;
    return out.str();
}

// The memory of the browser and of its whole tree, and of each role in the
// tree (ProcessTree.h), with `live` tabs that have a web process:
// roles_LABEL=ROLE:COUNT:KIB,...
std::string Measure(pid_t child, std::string const& label, int live)
{
    Memory ui = MemoryOf(child);
    Memory tree;
    auto readings = ReadRoles(child, live);
    std::map<std::string, std::pair<int, long long>> byName;
    std::map<std::string, std::pair<int, long long>> byRole;
    int processes = 0;
    for (auto const& reading : readings) {
        ++processes;
        tree.privateDirty += reading.memory.privateDirty;
        tree.pss += reading.memory.pss;
        tree.rss += reading.memory.rss;
        std::ifstream comm("/proc/" + std::to_string(reading.pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        byName[name].first += 1;
        byName[name].second += reading.memory.privateDirty;
        byRole[reading.role].first += 1;
        byRole[reading.role].second += reading.memory.privateDirty;
    }
    if (std::getenv("QUORVI_BENCH_VERBOSE")) {
        std::fprintf(stderr, "  %s tab(s), private dirty by process:", label.c_str());
        for (auto const& [name, entry] : byName)
            std::fprintf(stderr, " %s x%d %lld KiB;", name.c_str(), entry.first, entry.second);
        std::fprintf(stderr, "\n  %s tab(s), each process by role:", label.c_str());
        for (auto const& reading : readings)
            std::fprintf(stderr, " %d %s %lld KiB;", int(reading.pid), reading.role.c_str(),
                         reading.memory.privateDirty);
        std::fprintf(stderr, "\n");
    }
    std::ostringstream out;
    out << " tree_dirty_" << label << '=' << tree.privateDirty << " tree_pss_" << label << '=' << tree.pss
        << " tree_rss_" << label << '=' << tree.rss << " ui_dirty_" << label << '=' << ui.privateDirty << " ui_pss_"
        << label << '=' << ui.pss << " procs_" << label << '=' << processes << " roles_" << label << '=';
    char const* separator = "";
    for (auto const& [role, entry] : byRole) {
        out << separator << role << ':' << entry.first << ':' << entry.second;
        separator = ",";
    }
    return out.str();
}

// Kills the web process that started first: the first tab's.
bool EndOldestWebProcess()
{
    std::optional<platform::foundation::ProcessStat> oldest;
    for (pid_t pid : Descendants())
        if (auto stat = platform::foundation::ReadProcessStat(pid); stat && stat->name == "WebKitWebProces")
            if (!oldest || std::pair(stat->startTime, stat->pid) < std::pair(oldest->startTime, oldest->pid))
                oldest = stat;
    return oldest && kill(oldest->pid, SIGKILL) == 0;
}

Options Parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc)
            Fail("missing value for " + name);
        char const* value = argv[++i];
        if (name == "--log") {
            options.log = value;
        } else if (name == "--new-tab") {
            options.action = value;
        } else if (name == "--tabs") {
            options.tabs.clear();
            std::istringstream list(value);
            std::string count;
            while (std::getline(list, count, ','))
                if (int n = std::atoi(count.c_str()); n >= 1)
                    options.tabs.push_back(n);
            if (options.tabs.empty())
                Fail("--tabs takes counts such as 1,10,50");
            std::sort(options.tabs.begin(), options.tabs.end());
        } else if (name == "--settle") {
            options.settle = std::atof(value);
        } else if (name == "--gap") {
            options.gap = std::atof(value);
        } else if (name == "--timeout") {
            options.timeout = std::atof(value);
        } else if (name == "--window") {
            if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2 || options.width <= 0 ||
                options.height <= 0)
                Fail("--window takes a size such as 1280x900");
        } else if (name == "--scroll") {
            options.scroll = std::atof(value);
        } else if (name == "--idle") {
            options.idle = std::atof(value);
        } else if (name == "--switches") {
            options.switches = std::atoi(value);
        } else if (name == "--switch-keys") {
            // "page": a click on the page first; "focus": the keys go wherever the focus is.
            options.clickFirst = std::strcmp(value, "focus") != 0;
        } else if (name == "--unloaded") {
            options.unloaded = std::atof(value);
        } else if (name == "--restore") {
            options.restore = std::atof(value);
        } else if (name == "--navigate") {
            options.navigate = value;
        } else if (name == "--end-first") {
            options.endFirst = std::atof(value);
        } else {
            Fail("unknown option " + name);
        }
    }
    if (i + 1 >= argc || options.log.empty() || (options.tabs.back() > 1 && options.action.empty()))
        Fail("usage: quorvi-bench-session --log FILE --new-tab ACTION [--tabs 1,10,50] [--settle S] [--gap S] "
             "[--timeout S] [--window WxH] [--scroll S] [--idle S] [--switches N] [--switch-keys page|focus] "
             "[--unloaded S] [--restore S] [--navigate ADDRESS] [--end-first S] -- PROGRAM ARGS...");
    options.program = argv + i + 1;
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    Options options = Parse(argc, argv);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Fail("cannot open the display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        Fail("the X server has no XTEST extension");
    // Listening before the start, so no map can be missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    LoadLog log(options.log);
    long long startUs = RealMicroseconds();
    double started = Now();
    pid_t child = Start(options.program);
    Window window = WaitForWindow(display, child, started, options.timeout);
    double mapped = Now() - started;
    if (options.width)
        Resize(display, window, options.width, options.height);
    std::string homePageTime;
    long long loaded = log.WaitForLoad(startUs, options.timeout - (Now() - started), "home_page_ms", homePageTime);
    if (loaded < 0) {
        StopAll(child);
        Fail("the home page did not load within the time limit");
    }

    std::ostringstream out;
    out << "start_us=" << startUs << " mapped_ms=" << mapped * 1000 << " loaded_ms=" << (loaded - startUs) / 1000.0
        << homePageTime;
    if (!options.navigate.empty()) {
        Sleep(options.gap);
        long long asked = GoTo(display, window, options.navigate);
        std::string pageTime;
        long long at = log.WaitForLoad(asked, options.timeout, "navigate_page_ms", pageTime);
        if (at < 0) {
            StopAll(child);
            Fail("the page typed into the address box did not load within the time limit");
        }
        out << " navigate_ms=" << (at - asked) / 1000.0 << pageTime;
    }
    std::ostringstream newTabs;
    int open = 1;
    double lastLoaded = Now();
    for (int checkpoint : options.tabs) {
        while (open < checkpoint) {
            Sleep(options.gap);
            long long asked = AskForNewTab(display, window, options.action);
            long long at = log.WaitForLoad(asked, options.timeout);
            if (at < 0) {
                StopAll(child);
                Fail("tab " + std::to_string(open + 1) + " did not load within the time limit");
            }
            lastLoaded = Now();
            newTabs << (open == 1 ? "" : ",") << (at - asked) / 1000.0;
            ++open;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited during the session");
        Sleep(options.settle);
        out << Measure(child, std::to_string(checkpoint), checkpoint);
        if (options.scroll > 0 && checkpoint == options.tabs.front()) {
            long long began = RealMicroseconds();
            FrameFigures screen = ScrollDown(display, window, options.scroll);
            out << " screen_fps=" << screen.perSecond << " screen_longest=" << screen.longestMs
                << " screen_long=" << screen.over25Ms << " screen_intervals=" << screen.intervals;
            std::string figures;
            if (log.WaitFor("/frames", began, options.timeout, figures) < 0) {
                StopAll(child);
                Fail("the page sent no frame times after scrolling");
            }
            out << ScrollFigures(figures);
        }
    }
    if (options.idle > 0) {
        Sleep(options.idle - (Now() - lastLoaded));
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited while its tabs were idle");
        out << Measure(child, "idle", -1);
    }
    if (open > 1)
        out << " newtab_ms=" << newTabs.str();
    if (open > 1 && options.switches > 0) {
        std::ostringstream switched;
        for (int i = 0; i < options.switches; ++i) {
            Sleep(options.gap);
            long long asked = SwitchTab(display, window, i % 2 == 0, options.clickFirst);
            std::string query;
            long long arrived = log.WaitFor("/visible", asked, options.timeout, query);
            if (arrived < 0) {
                StopAll(child);
                Fail("no page became visible after a tab switch");
            }
            long long seen = query.rfind("at=", 0) == 0 ? std::atoll(query.c_str() + 3) : arrived;
            switched << (i ? "," : "") << (seen - asked) / 1000.0;
        }
        out << " switch_ms=" << switched.str();
    }
    if (open > 1 && options.unloaded >= 0) {
        // The last tab in front, the others out of sight for S seconds.
        if (open != 2 || options.switches % 2 != 0)
            Fail("--unloaded takes two tabs and an even number of --switches");
        Sleep(options.unloaded);
        out << Measure(child, "unloaded", open - 1);
        long long asked = SwitchTab(display, window, true, options.clickFirst);
        long long at = log.WaitForLoad(asked, options.timeout);
        if (at < 0) {
            StopAll(child);
            Fail("the unloaded tab did not load within the time limit");
        }
        out << " unloaded_ms=" << (at - asked) / 1000.0;
    }
    if (options.restore >= 0) {
        PointAtMiddle(display, window);
        XSync(display, False);
        long long asked = RealMicroseconds();
        // A capital T: Ctrl with Shift.
        Key(display, XK_T, true);
        XSync(display, False);
        long long at = log.WaitForLoad(asked, options.timeout);
        if (at < 0) {
            StopAll(child);
            Fail("no tab brought back loaded within the time limit");
        }
        out << " restore_ms=" << (at - asked) / 1000.0;
        Sleep(options.restore);
        // The tab open before and the one brought back have a web process.
        out << Measure(child, "restored", 2);
    }
    if (options.endFirst >= 0) {
        if (!EndOldestWebProcess())
            Fail("there was no web process to end");
        Sleep(options.endFirst);
        if (waitpid(child, nullptr, WNOHANG) == child)
            Fail("the program exited after its first tab's web process was ended");
        out << Measure(child, "ended", open - 1);
    }
    StopAll(child);
    XCloseDisplay(display);
    std::printf("%s\n", out.str().c_str());
    return 0;
}
