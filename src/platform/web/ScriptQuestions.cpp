/*
 * Turns the engine's script dialogs into questions over the page and carries the answers back. Ask
 * holds a reference to the dialog in _waiting next to the question's id; Answer finds it there by
 * its pointer, sets the result and lets it go. Releasing the held dialog is what closes it and
 * lets the page's script go on, so a result has to be set before that. Questions still open at
 * destruction are withdrawn and answered as refused.
 */
#include "platform/web/ScriptQuestions.h"

#include "platform/foundation/SiteName.h"
#include "platform/web/ScriptDialogAnswers.h"
#include "platform/web/ScriptQuestionTexts.h"

#include <webkit/webkit.h>

#include <algorithm>
#include <utility>

namespace platform::web {
namespace {

ScriptQuestionKind KindOf(WebKitScriptDialog* dialog)
{
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        return ScriptQuestionKind::Alert;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return ScriptQuestionKind::Confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return ScriptQuestionKind::Prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        return ScriptQuestionKind::LeavePage;
    }
    return ScriptQuestionKind::Alert;
}

// The site of the page shown: the view's own address is already the next
// one's while the page is being left.
std::string SiteOf(WebKitWebView* view)
{
    WebKitWebResource* page = webkit_web_view_get_main_resource(view);
    char const* uri = page ? webkit_web_resource_get_uri(page) : webkit_web_view_get_uri(view);
    return foundation::SiteDisplayHost(uri ? uri : "").value_or("");
}

} // namespace

// Closing comes before the unref, since the reference held may be the last one.
void ScriptQuestions::DialogRelease::operator()(WebKitScriptDialog* dialog) const
{
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
}

ScriptQuestions::ScriptQuestions(WebKitWebView* view, PageQuestion& question, std::function<void()> personAnswered,
                                 std::function<void()> stayed)
    : _view(view), _question(question), _personAnswered(std::move(personAnswered)), _stayed(std::move(stayed))
{
}

// The page gets a dismissal's answers for what was still asked.
ScriptQuestions::~ScriptQuestions()
{
    // The list is emptied first, so an answer that arrives during Withdraw finds no entry and does
    // nothing. The dialogs close when the exchanged list is destroyed, after the loop has set
    // their answers.
    for (Waiting& waiting : std::exchange(_waiting, {})) {
        _question.Withdraw(waiting.id);
        SetRefusedAnswer(waiting.dialog.get());
    }
}

void ScriptQuestions::Ask(WebKitScriptDialog* dialog)
{
    ScriptQuestionKind kind = KindOf(dialog);
    char const* message = webkit_script_dialog_get_message(dialog);
    PageQuestion::Question question{
        .text = ScriptQuestionText(kind, SiteOf(_view), message ? message : ""),
        .fields = {},
        .answers = ScriptQuestionAnswers(kind),
    };
    if (kind == ScriptQuestionKind::Prompt) {
        char const* given = webkit_script_dialog_prompt_get_default_text(dialog);
        question.fields.push_back({.name = "Ответ", .secret = false, .text = given ? given : ""});
    }
    // Our own reference keeps the dialog open after the engine's signal returns, until the person
    // has answered.
    HeldDialog held(webkit_script_dialog_ref(dialog));
    // The callback holds the bare pointer only as a key into _waiting; the reference stored there
    // keeps it valid.
    PageQuestion::Id id = _question.Ask(
        std::move(question), [this, dialog](std::optional<std::size_t> answer, std::vector<std::string> const& fields) {
            Answer(dialog, answer, fields);
        });
    // The id exists only once Ask has returned, so the entry comes after it; an answer given
    // inside Ask would find nothing here.
    _waiting.push_back({id, std::move(held)});
}

void ScriptQuestions::Answer(WebKitScriptDialog* dialog, std::optional<std::size_t> answer,
                             std::vector<std::string> const& fields)
{
    auto waiting = std::find_if(_waiting.begin(), _waiting.end(),
                                [dialog](Waiting const& each) { return each.dialog.get() == dialog; });
    // Already answered or withdrawn: the dialog may be gone, so the pointer is not used beyond the
    // comparison.
    if (waiting == _waiting.end())
        return;
    // Moved out before the entry is erased: otherwise the erase would close the dialog with no
    // answer set. It now closes when this function returns, on each path.
    HeldDialog held = std::move(waiting->dialog);
    _waiting.erase(waiting);
    // No answer means the question went away without the person choosing, so neither callback
    // runs.
    if (!answer) {
        SetRefusedAnswer(dialog);
        return;
    }
    // Index 0 is the consenting button of ScriptQuestionAnswers; for LeavePage it is "Покинуть",
    // so index 1 means staying.
    bool first = *answer == 0;
    switch (KindOf(dialog)) {
    case ScriptQuestionKind::Alert:
        break;
    case ScriptQuestionKind::Confirm:
        webkit_script_dialog_confirm_set_confirmed(dialog, first);
        break;
    case ScriptQuestionKind::Prompt:
        // Refused, its text is left unset: null.
        if (first && !fields.empty())
            webkit_script_dialog_prompt_set_text(dialog, fields.front().c_str());
        break;
    case ScriptQuestionKind::LeavePage:
        webkit_script_dialog_confirm_set_confirmed(dialog, first);
        break;
    }
    _personAnswered();
    if (KindOf(dialog) == ScriptQuestionKind::LeavePage && !first)
        _stayed();
}

} // namespace platform::web
