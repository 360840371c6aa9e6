#pragma once

#include "platform/web/PageQuestion.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Whether one download that a page began is to start: known at once, or
// once the person has answered the page's question.
class DownloadPermit {
public:
    explicit DownloadPermit(std::optional<bool> start = std::nullopt) : _start(start) {}

    bool Refused() const { return _start == false; }
    // Runs `then` with the verdict: now when it is known, else once it is.
    void Then(std::function<void(bool start)> then);
    void Settle(bool start);

private:
    std::optional<bool> _start;
    std::function<void(bool)> _then;
};

// Which of the downloads that the pages of a view begin may start. Those
// the person's action covers start (see UserActivation). For the others,
// the page's site is asked once, in the tab's PageQuestion, whether it may
// download several files; they wait for the answer, and start or are
// refused by it. After «Разрешить» the page downloads freely; after
// «Запретить» each download it begins without the person is refused, and a
// notice over the page counts them. All of it lasts until the next page.
class DownloadPermission {
public:
    // Downloads that may wait for the answer at once; more are refused, and
    // counted in a notice once the answer comes.
    static constexpr std::size_t MostHeld = 50;

    DownloadPermission(WebKitWebView* view, PageQuestion& question);
    ~DownloadPermission();
    DownloadPermission(DownloadPermission const&) = delete;
    DownloadPermission& operator=(DownloadPermission const&) = delete;

    // For a download the page begins now; `covered`: the person's action covers it.
    std::shared_ptr<DownloadPermit> Permit(bool covered);
    // A new page committed.
    void NewPage();

private:
    enum class Answer { NotAsked, Asking, Allowed, Refused };

    void OnAnswered(std::optional<std::size_t> answer);
    void SettleHeld(bool start);
    void TellRefused(int count);

    WebKitWebView* _view; // lives as long as its element, which owns us
    PageQuestion& _question;
    Answer _answer = Answer::NotAsked;
    PageQuestion::Id _asked = 0;
    std::vector<std::shared_ptr<DownloadPermit>> _held;
    int _overflow = 0; // refused while the question waited
    PageQuestion::Id _notice = 0;
    int _refused = 0;
};

} // namespace platform::web
