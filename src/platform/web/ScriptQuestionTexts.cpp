/*
 * Words a script dialog and its buttons by kind. Both functions must cover the same kinds, and the
 * order of the answers is a contract: ScriptQuestions takes index 0 as consent.
 */
#include "platform/web/ScriptQuestionTexts.h"

#include "platform/foundation/Utf8.h"

namespace platform::web {

std::string ScriptQuestionText(ScriptQuestionKind kind, std::string_view site, std::string_view message)
{
    std::string text = "Сайт " + std::string(site);
    switch (kind) {
    case ScriptQuestionKind::Alert:
        text += " сообщает:";
        break;
    case ScriptQuestionKind::Confirm:
    case ScriptQuestionKind::Prompt:
        text += " спрашивает:";
        break;
    case ScriptQuestionKind::LeavePage:
        // The engine no longer shows the page's own words here either.
        return text + " спрашивает:\nПокинуть страницу? Введённые данные могут не сохраниться.";
    }
    // Without a message the text ends at the colon, with no empty line after it.
    if (message.empty())
        return text;
    // A message of 2500 bytes is shown as 2000 bytes at most, and the ellipsis marks the cut.
    std::string_view shown = foundation::CutUtf8(message, ScriptMessageShown);
    text += "\n";
    text += shown;
    if (shown.size() < message.size())
        text += "…";
    return text;
}

std::vector<std::string> ScriptQuestionAnswers(ScriptQuestionKind kind)
{
    switch (kind) {
    case ScriptQuestionKind::Alert:
        return {"ОК"};
    case ScriptQuestionKind::Confirm:
    case ScriptQuestionKind::Prompt:
        return {"ОК", "Отмена"};
    case ScriptQuestionKind::LeavePage:
        return {"Покинуть", "Остаться"};
    }
    return {"ОК"};
}

} // namespace platform::web
