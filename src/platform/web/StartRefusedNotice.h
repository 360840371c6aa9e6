#pragma once

#include "platform/engine/WebProcessStart.h"
#include "platform/web/PageQuestion.h"

#include <functional>
#include <optional>

namespace platform::web {

// Tells the person, over the page, that the tab's page was not loaded
// because no web process can start now (the engine would abort the whole
// browser on the attempt), and offers to try again. One notice at a time;
// it goes with the page once one loads.
class StartRefusedNotice {
public:
    // `tryAgain` runs when the person asks for it.
    StartRefusedNotice(PageQuestion& question, std::function<void()> tryAgain)
        : _question(question), _tryAgain(std::move(tryAgain))
    {
    }
    ~StartRefusedNotice();
    StartRefusedNotice(StartRefusedNotice const&) = delete;
    StartRefusedNotice& operator=(StartRefusedNotice const&) = delete;

    void Tell(engine::WebProcessStartBlock block);

private:
    PageQuestion& _question;
    std::function<void()> _tryAgain;
    std::optional<PageQuestion::Id> _told;
};

} // namespace platform::web
