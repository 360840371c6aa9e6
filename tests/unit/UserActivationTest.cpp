#include "platform/ui/UserActivation.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui::detail {
namespace {

// Each step is one letter: what the person did (i: pressed on the page,
// a: pressed on a script dialog shown over it, n: asked for an address or
// back) or what the page asks for (d: a download, w: a window, s: a script
// dialog, p: printing), which gets + or -.
std::string Answers(std::string const& steps)
{
    UserActivation activation;
    std::string answers;
    for (char step : steps) {
        switch (step) {
        case 'i':
            activation.PageInput();
            break;
        case 'a':
            activation.DialogInput();
            break;
        case 'n':
            activation.NavigationAsked();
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
        {"each press on the page allows one more", "ddiddidd", "+-+-+-"},
        {"so does an address the person asks for", "ddnd", "+-+"},
        {"presses do not pile up", "iiiddd", "+--"},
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
        {"using one leaves the others", "idspdsp", "+++-+-"},
        {"a window leaves the others", "iwdsp", "++++"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Answers(c.steps), c.answers) << c.what;
}

} // namespace
} // namespace platform::ui::detail
