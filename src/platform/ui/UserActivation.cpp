#include "platform/ui/UserActivation.h"

#include <utility>

namespace platform::ui::detail {

void UserActivation::PageInput()
{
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
}

bool UserActivation::TakeDownload()
{
    return std::exchange(_downloadAllowed, false);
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

} // namespace platform::ui::detail
