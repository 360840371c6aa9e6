#include "platform/web/UserActivation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace platform::web {
namespace {

using namespace std::chrono_literals;

// Each step is one letter: what the person did (i: pressed on the page,
// a: pressed on a script dialog shown over it, n: asked for an address or
// back), a new page committing (c), what the page asks for (d: a download,
// w: a window, s: a script dialog, p: printing), which gets + or -, or time
// going by (.: 0.7 s, z: 6 s).
std::string Answers(std::string const& steps)
{
    std::chrono::steady_clock::time_point now;
    UserActivation activation([&now] { return now; });
    std::string answers;
    for (char step : steps) {
        switch (step) {
        case '.':
            now += 700ms;
            break;
        case 'z':
            now += 6s;
            break;
        case 'i':
            activation.PageInput();
            break;
        case 'a':
            activation.DialogInput();
            break;
        case 'n':
            activation.NavigationAsked();
            break;
        case 'c':
            activation.PageCommitted();
            break;
        case 'w':
            answers += activation.TakeNewWindow() ? '+' : '-';
            break;
        case 'd':
            answers += activation.TakeDownload() ? '+' : '-';
            break;
        case 's':
            answers += activation.TakeScriptDialog() ? '+' : '-';
            break;
        case 'p':
            answers += activation.TakePrint() ? '+' : '-';
            break;
        }
    }
    return answers;
}

TEST(UserActivation, APageDoesOnItsOwnOnlyWhatThePersonsLastActionAllows)
{
    struct Case {
        char const* what;
        char const* steps;
        char const* answers;
    };
    Case const cases[] = {
        {"one download without any action, then no more", "ddd", "+--"},
        {"a press covers the downloads of the next few seconds", "id.d.d...d", "++++"},
        {"but not those after them", "idzdd", "+--"},
        {"nor a flood of them", "iddddddddddddd", "+++++++++++--"},
        {"nor those of the next page", "icddnd.d", "+-+-"},
        {"each press on the page allows one more however late", "ddizddizdd", "+-+-+-"},
        {"so does an address the person asks for", "ddnzdd", "+-+-"},
        {"presses do not pile up", "iiizddd", "+--"},
        {"three dialogs in a row, then none", "sssss", "+++--"},
        {"a press on the page starts the row again", "sssisss", "++++++"},
        {"so does a navigation the person asks for", "ssssnss", "+++-++"},
        {"dialogs the person answers never run out", "sasasasasas", "++++++"},
        {"an answer starts the row again", "sssasssss", "++++++--"},
        {"answering a dialog allows nothing else", "ddawp", "+---"},
        {"no window without a press", "ww", "--"},
        {"one window for each press, however many are asked for", "iwwwiww", "+--+-"},
        {"an address asked for opens no window", "nw", "-"},
        {"no printing without a press", "pp", "--"},
        {"one print for each press", "ippip", "+-+"},
        {"an address asked for allows no printing", "np", "-"},
        {"using one leaves the others", "idspzdsp", "+++-+-"},
        {"a window leaves the others", "iwdsp", "++++"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Answers(c.steps), c.answers) << c.what;
}

} // namespace
} // namespace platform::web
