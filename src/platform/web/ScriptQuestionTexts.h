#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// What a page's script dialog asks, as the browser words it.
enum class ScriptQuestionKind { Alert, Confirm, Prompt, LeavePage };

// The question's text: the site by its display host first, so that no page
// can word a question as another site's or the browser's own; then the
// page's message (cut short when it is long), or for leaving the page the
// browser's own question, whatever the page says.
std::string ScriptQuestionText(ScriptQuestionKind kind, std::string_view site, std::string_view message);

// Its answers, in order: the first is the one Enter in its field chooses,
// the last the refusal, which Esc chooses.
std::vector<std::string> ScriptQuestionAnswers(ScriptQuestionKind kind);

// The most of a page's message a question shows, in bytes.
constexpr std::size_t ScriptMessageShown = 2000;

} // namespace platform::web
