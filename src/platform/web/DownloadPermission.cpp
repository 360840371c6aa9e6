/*
 * Decides whether a download may start, and holds back those that must wait for an answer. Permit
 * hands out a shared verdict, which is either settled from the start or kept in a list until
 * OnAnswered, NewPage or the destructor settles it. The caller hears of it through the callback it
 * left with Then. The answer, the counts and the ids of the open question and notice belong to one
 * page, and NewPage resets them together.
 */
#include "platform/web/DownloadPermission.h"

#include "platform/foundation/SiteName.h"
#include "platform/foundation/UriDisplayForm.h"

#include <webkit/webkit.h>

#include <iostream>
#include <string>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* allow = "Разрешить";
constexpr char const* refuse = "Запретить";
constexpr char const* closeNotice = "Закрыть";

std::string PageAddress(WebKitWebView* view)
{
    char const* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

// The page's site by its host; a page without one by its address.
std::string SiteOf(WebKitWebView* view)
{
    std::string const page = PageAddress(view);
    return foundation::SiteDisplayHost(page).value_or(foundation::UriDisplayForm(page).value_or(page));
}

} // namespace

void DownloadPermit::Then(std::function<void(bool)> then)
{
    // With a known verdict the callback runs before Then returns. Otherwise it is stored, and one
    // is kept at a time.
    if (_start)
        then(*_start);
    else
        _then = std::move(then);
}

void DownloadPermit::Settle(bool start)
{
    // The first verdict stands; later ones are ignored.
    if (_start)
        return;
    _start = start;
    // The callback is moved out before it runs, so it is called once and whatever it captured is
    // released afterwards.
    if (auto then = std::exchange(_then, {}))
        then(start);
}

DownloadPermission::DownloadPermission(WebKitWebView* view, PageQuestion& question) : _view(view), _question(question)
{
}

DownloadPermission::~DownloadPermission()
{
    // The callbacks given to the question capture this object, so both are withdrawn before it
    // goes. Permits still held are shared with their callers, who get a refusal instead of waiting
    // on.
    _question.Withdraw(_asked);
    _question.Withdraw(_notice);
    SettleHeld(false);
}

std::shared_ptr<DownloadPermit> DownloadPermission::Permit(bool covered)
{
    if (covered || _answer == Answer::Allowed)
        return std::make_shared<DownloadPermit>(true);
    if (_answer == Answer::Refused) {
        TellRefused(1);
        return std::make_shared<DownloadPermit>(false);
    }
    // With 50 downloads waiting, the 51st is refused at once and only counted; the notice about it
    // comes after the answer.
    if (_held.size() == MostHeld) {
        ++_overflow;
        return std::make_shared<DownloadPermit>(false);
    }
    auto held = std::make_shared<DownloadPermit>();
    _held.push_back(held);
    if (_answer == Answer::NotAsked) {
        _answer = Answer::Asking;
        PageQuestion::Question question{
            "Сайт " + SiteOf(_view) + " хочет скачать несколько файлов", {}, {allow, refuse}};
        _asked = _question.Ask(std::move(question), [this](auto answer, auto const&) { OnAnswered(answer); });
    }
    return held;
}

void DownloadPermission::NewPage()
{
    _question.Withdraw(std::exchange(_asked, 0));
    _question.Withdraw(std::exchange(_notice, 0));
    _answer = Answer::NotAsked;
    _overflow = 0;
    _refused = 0;
    SettleHeld(false);
}

void DownloadPermission::OnAnswered(std::optional<std::size_t> answer)
{
    _asked = 0;
    if (!answer) {
        // Gone with the page, unanswered: a page that stays may ask again.
        _answer = Answer::NotAsked;
        _overflow = 0;
        SettleHeld(false);
        return;
    }
    // The index follows the order of the buttons given in Permit: 0 is `allow`, 1 is `refuse`.
    _answer = *answer == 0 ? Answer::Allowed : Answer::Refused;
    if (_answer == Answer::Refused)
        std::cerr << "quorvi-browser: downloads that " << PageAddress(_view)
                  << " started without the user's action are refused" << std::endl;
    SettleHeld(_answer == Answer::Allowed);
    // Runs after either answer: if 53 downloads came while the question was open, 50 follow the
    // answer and 3 are reported as not downloaded, even when the site was allowed.
    if (_overflow)
        TellRefused(std::exchange(_overflow, 0));
}

void DownloadPermission::SettleHeld(bool start)
{
    // The list is emptied before the callbacks run, so one that leads back to Permit does not
    // change the vector being walked.
    for (auto const& held : std::exchange(_held, {}))
        held->Settle(start);
}

void DownloadPermission::TellRefused(int count)
{
    _refused += count;
    std::string const why = _answer == Answer::Allowed
                                ? "Сайт " + SiteOf(_view) + " начал слишком много загрузок сразу."
                                : "Сайту " + SiteOf(_view) + " запрещено скачивать несколько файлов.";
    std::string text = why + " Не скачано файлов: " + std::to_string(_refused);
    // An open notice gets the new text in place. Once closed, its id is 0 and the next refusal
    // opens another, with the count going on from where it was until the next page.
    if (_notice) {
        _question.Retext(_notice, std::move(text));
        return;
    }
    _notice = _question.Ask({std::move(text), {}, {closeNotice}, false}, [this](auto, auto const&) { _notice = 0; });
}

} // namespace platform::web
