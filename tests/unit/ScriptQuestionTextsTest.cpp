/*
 * Checks the text shown for a page's alert, confirm, prompt and leave questions: the site's line
 * first, then the message, cut when too long. An empty message leaves the site's line without a
 * line break after it.
 */
#include "platform/web/ScriptQuestionTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::web {
namespace {

TEST(ScriptQuestionTexts, TheSiteComesFirstAndALongMessageIsCutBetweenCharacters)
{
    // The limit counts bytes, and 'я' takes two in UTF-8. After limit - 1 letters 'a' one byte is
    // left, so the cut must fall before the first 'я', not inside it; the ellipsis comes on top.
    std::string const longMessage = std::string(ScriptMessageShown - 1, 'a') + "яя";
    struct Case {
        ScriptQuestionKind kind;
        std::string message;
        std::string text;
    };
    Case const cases[] = {
        {ScriptQuestionKind::Alert, "Готово", "Сайт site.test:8080 сообщает:\nГотово"},
        {ScriptQuestionKind::Alert, "", "Сайт site.test:8080 сообщает:"},
        {ScriptQuestionKind::Confirm, "Удалить?", "Сайт site.test:8080 спрашивает:\nУдалить?"},
        {ScriptQuestionKind::Prompt, "Имя?", "Сайт site.test:8080 спрашивает:\nИмя?"},
        // Whatever the page says, the browser asks its own question.
        {ScriptQuestionKind::LeavePage, "Stay with us!",
         "Сайт site.test:8080 спрашивает:\nПокинуть страницу? Введённые данные могут не сохраниться."},
        // No half of a character: the first 'я' would not fit whole.
        {ScriptQuestionKind::Alert, longMessage,
         "Сайт site.test:8080 сообщает:\n" + std::string(ScriptMessageShown - 1, 'a') + "…"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ScriptQuestionText(c.kind, "site.test:8080", c.message), c.text) << c.message.substr(0, 20);
}

} // namespace
} // namespace platform::web
