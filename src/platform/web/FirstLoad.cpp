/*
 * Lets the first navigation run at once and holds back later ones until it has started.
 */
#include "platform/web/FirstLoad.h"

#include <utility>

namespace platform::web {

void FirstLoad::Go(std::function<void()> go)
{
    switch (_state) {
    case State::NoneAsked:
        _state = State::Starting;
        go();
        break;
    case State::Starting:
        _waiting = std::move(go);
        break;
    case State::Started:
        go();
        break;
    }
}

void FirstLoad::Started()
{
    _state = State::Started;
    // Emptied before the call, so a second Started runs nothing twice.
    if (auto waiting = std::exchange(_waiting, {}))
        waiting();
}

} // namespace platform::web
