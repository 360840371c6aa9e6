#pragma once

#include "platform/web/PageQuestion.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitScriptDialog WebKitScriptDialog;

namespace platform::web {

// A page's script dialogs (alert, confirm, prompt, the leave-page question),
// asked over the page in Russian as a question of its site's, in place of
// the engine's own dialog. The page waits for the answer; a question that
// goes with its page unanswered gets the answer of a dismissal (leaving the
// page allowed).
class ScriptQuestions {
public:
    // `personAnswered` hears each answer the person chose; `stayed` that
    // they chose to stay on the page rather than leave it.
    ScriptQuestions(WebKitWebView* view, PageQuestion& question, std::function<void()> personAnswered,
                    std::function<void()> stayed);
    ~ScriptQuestions();
    ScriptQuestions(ScriptQuestions const&) = delete;
    ScriptQuestions& operator=(ScriptQuestions const&) = delete;

    // Takes the dialog to answer once the person has.
    void Ask(WebKitScriptDialog* dialog);

private:
    struct DialogRelease {
        void operator()(WebKitScriptDialog* dialog) const;
    };
    using HeldDialog = std::unique_ptr<WebKitScriptDialog, DialogRelease>;
    struct Waiting {
        PageQuestion::Id id;
        HeldDialog dialog;
    };

    void Answer(WebKitScriptDialog* dialog, std::optional<std::size_t> answer, std::vector<std::string> const& fields);

    WebKitWebView* _view; // owns us, through its tab
    PageQuestion& _question;
    std::function<void()> _personAnswered;
    std::function<void()> _stayed;
    std::vector<Waiting> _waiting;
};

} // namespace platform::web
