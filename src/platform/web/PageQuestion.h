#pragma once

#include "platform/foundation/GObjectPtr.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// What a site asks the person, shown over its page at the top: a Russian
// text that names the site, the fields to fill in, and a button for each
// answer. Questions over one page come one at a time, in the order they
// were asked. A question takes the keyboard as it shows (unless the person
// is typing in a text field elsewhere, or it is a mere notice); Esc on it
// refuses (see PageCommands), and a screen reader hears it by its text.
class PageQuestion {
public:
    struct Field {
        std::string name; // shown in it while empty, and what a screen reader calls it
        bool secret = false;
        std::string text; // what it holds at first
    };
    struct Question {
        std::string text;
        std::vector<Field> fields;
        // In order; Enter in a field chooses the first, and the last is the
        // refusal, which Esc chooses.
        std::vector<std::string> answers;
        // False for a notice, which tells and leaves the keyboard where it is.
        bool takesKeyboard = true;
    };
    // The answer chosen (its place in `answers`) and what the fields held;
    // no answer when the question went with its page.
    using Answered = std::function<void(std::optional<std::size_t> answer, std::vector<std::string> const& fields)>;
    using Id = unsigned;

    explicit PageQuestion(WebKitWebView* view);
    ~PageQuestion();
    PageQuestion(PageQuestion const&) = delete;
    PageQuestion& operator=(PageQuestion const&) = delete;

    // To lay over the page.
    GtkWidget* Widget() const { return _container.get(); }

    Id Ask(Question question, Answered answered);
    // A new text for a question still asked.
    void Retext(Id id, std::string text);
    // Takes a question back unanswered, without a word to whoever asked.
    void Withdraw(Id id);
    // The page went: each question still asked goes unanswered.
    void PageGone();
    // Esc: the question shown is answered with its refusal.
    void Refuse();
    bool HasFocus() const;
    // Whether a question (not a mere notice) waits for the person's answer.
    bool IsAsking() const;

private:
    struct Asked {
        Id id;
        Question question;
        Answered answered;
    };

    void ShowFirst();
    void TakeKeyboard();
    // Takes the shown question's widget down, and the keyboard back to the
    // page if it was in the question.
    void TakeDown(bool keyboardBackToPage = true);
    void Choose(std::size_t answer);

    WebKitWebView* _view; // lives as long as its element, which owns us
    foundation::GObjectPtr<GtkWidget> _container;
    std::deque<Asked> _asked; // the first one is shown
    Id _lastId = 0;
    GtkWidget* _shown = nullptr;
    GtkWidget* _label = nullptr;
    std::vector<GtkWidget*> _fields;
    std::vector<GtkWidget*> _buttons;
};

} // namespace platform::web
