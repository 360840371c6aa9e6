#pragma once

#include "platform/engine/WebProcessStart.h"
#include "platform/web/PageQuestion.h"

#include <functional>
#include <optional>

namespace platform::web {

// Tells the person, over the page, that the tab's page was not loaded
// because no web process can start now (the engine would abort the whole
// browser on the attempt), and offers to try again. One notice at a time;
// it goes with the page once one loads. It knows whether the view has a
// process: a load in one that has starts none.
class StartRefusedNotice {
public:
    StartRefusedNotice(PageQuestion& question, bool hasProcess) : _question(question), _hasProcess(hasProcess) {}
    ~StartRefusedNotice();
    StartRefusedNotice(StartRefusedNotice const&) = delete;
    StartRefusedNotice& operator=(StartRefusedNotice const&) = delete;

    // `tryAgain` runs when the person asks for it.
    void Tell(engine::WebProcessStartBlock block, std::function<void()> tryAgain);
    // Whether a load would start a web process, and none can start now:
    // then it tells so.
    bool Refuses(std::function<void()> tryAgain);

    // A load began (in a process), or the view's process ended.
    void LoadStarted() { _hasProcess = true; }
    void ProcessEnded() { _hasProcess = false; }
    void HasProcess(bool has) { _hasProcess = has; }

private:
    PageQuestion& _question;
    bool _hasProcess;
    std::optional<PageQuestion::Id> _told;
};

} // namespace platform::web
