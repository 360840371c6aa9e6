/*
 * Stops a load that would need a new web process while none can start, and puts the reason over
 * the page as a question. Refuses checks and passes the block to Tell, which callers may also use
 * directly; _told holds the question's id until it is answered, replaced or withdrawn with this
 * object.
 */
#include "platform/web/StartRefusedNotice.h"

#include <utility>

namespace platform::web {
namespace {

char const* Why(engine::WebProcessStartBlock block)
{
    switch (block) {
    case engine::WebProcessStartBlock::Display:
        return "Страница не загружена: браузер не может запустить для неё процесс, потому что не может подключиться к "
               "экрану.";
    case engine::WebProcessStartBlock::RuntimeFolder:
        return "Страница не загружена: браузер не может запустить для неё процесс, потому что во временной папке "
               "сеанса нет места.";
    }
    return "";
}

} // namespace

StartRefusedNotice::~StartRefusedNotice()
{
    // The answer's callback captures this, so an open question must not outlive it.
    if (_told)
        _question.Withdraw(*_told);
}

bool StartRefusedNotice::Refuses(std::function<void()> tryAgain)
{
    if (_hasProcess)
        return false;
    auto block = engine::WhatKeepsWebProcessFromStarting();
    if (block)
        Tell(*block, std::move(tryAgain));
    return block.has_value();
}

void StartRefusedNotice::Tell(engine::WebProcessStartBlock block, std::function<void()> tryAgain)
{
    if (_told)
        _question.Withdraw(*std::exchange(_told, std::nullopt));
    PageQuestion::Question notice;
    notice.text = Why(block);
    notice.answers = {"Загрузить снова", "Скрыть"};
    notice.takesKeyboard = false;
    _told = _question.Ask(std::move(notice),
                          [this, tryAgain = std::move(tryAgain)](std::optional<std::size_t> answer, auto const&) {
                              // Cleared before tryAgain, which may be refused again and set _told
                              // to a new notice: a later reset would lose that id.
                              _told.reset();
                              // 0 is the first of the answers, «Загрузить снова»; 1, or no answer,
                              // only forgets the notice.
                              if (answer == 0)
                                  tryAgain();
                          });
}

} // namespace platform::web
