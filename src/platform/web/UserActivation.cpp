/*
 * Keeps a small set of allowances that the person's actions refill and the page's requests use up.
 * The input and navigation methods set them, and each Take method answers one request and spends
 * what it grants, so it should be called once per request.
 */
#include "platform/web/UserActivation.h"

#include <utility>

namespace platform::web {

UserActivation::UserActivation(Clock clock) : _clock(std::move(clock)) {}

void UserActivation::PageInput()
{
    _lastPageInput = _clock();
    _downloadsSincePress = 0;
    _downloadAllowed = true;
    _newWindowAllowed = true;
    _printAllowed = true;
    _dialogsShown = 0;
}

void UserActivation::DialogInput()
{
    _dialogsShown = 0;
}

void UserActivation::NavigationAsked()
{
    // What the person asked for may turn out to be a download; going
    // somewhere asks for no window and no printing.
    _downloadAllowed = true;
    _dialogsShown = 0;
    _lastPageInput.reset();
}

void UserActivation::PageCommitted()
{
    // The single download allowance stays, so a navigation that was asked for can still end in a
    // download.
    _lastPageInput.reset();
}

bool UserActivation::TakeDownload()
{
    // This allowance is spent first and is not counted. Of twelve downloads right after a press,
    // the first uses it, the next ten are covered by the press, and the twelfth is refused.
    if (std::exchange(_downloadAllowed, false))
        return true;
    bool covered =
        _lastPageInput && _clock() - *_lastPageInput <= TransientActivation && _downloadsSincePress < DownloadsPerPress;
    _downloadsSincePress += covered;
    return covered;
}

bool UserActivation::TakeNewWindow()
{
    return std::exchange(_newWindowAllowed, false);
}

bool UserActivation::TakeScriptDialog()
{
    if (_dialogsShown == DialogsInARow)
        return false;
    ++_dialogsShown;
    return true;
}

bool UserActivation::TakePrint()
{
    return std::exchange(_printAllowed, false);
}

} // namespace platform::web
