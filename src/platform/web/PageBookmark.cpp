/*
 * Toggles a bookmark in the records store and tells the outcome in one note shown through the
 * tab's PageQuestion. Toggle first settles which address may be remembered, then the store's
 * callback picks the text, and Tell either opens the note or rewrites the one still open.
 */
#include "platform/web/PageBookmark.h"

#include "platform/records/RecordsStore.h"
#include "platform/web/Tab.h"

namespace platform::web {
namespace {

constexpr char closeNote[] = "Закрыть";

} // namespace

PageBookmark::PageBookmark(PageQuestion& question) : _question(question) {}

// Uses the question, which must therefore outlive this object; the open note's callback holds a
// bare `this`.
PageBookmark::~PageBookmark()
{
    _question.Withdraw(_note);
}

void PageBookmark::Toggle(CompletedNavigation const& shown, std::string const& title)
{
    // An address, however it answered a form: the bookmark opens it anew.
    CompletedNavigation asked = shown;
    asked.answersPost = false;
    std::optional<std::string> address = RememberedAddress(asked);
    if (!address) {
        Tell(bookmarkRefusedNote);
        return;
    }
    // The weak pointer expires together with the object, so it is tested before `this` is touched.
    records::Store::Browser().ToggleBookmark(std::move(*address), title,
                                             [this, alive = std::weak_ptr<bool>(_alive)](bool bookmarked) {
                                                 if (!alive.expired())
                                                     Tell(bookmarked ? bookmarkAddedNote : bookmarkRemovedNote);
                                             });
}

void PageBookmark::Tell(std::string text)
{
    if (_note) {
        _question.Retext(_note, std::move(text));
        return;
    }
    // Closing the note resets the id to 0, so the next text opens a new note; until then a quick
    // second toggle only changes the words in the first.
    _note = _question.Ask({std::move(text), {}, {closeNote}, false}, [this](auto, auto const&) { _note = 0; });
}

void ToggleBookmark(WebKitWebView* view)
{
    if (Tab* tab = Tab::Of(view))
        tab->ToggleBookmark();
}

} // namespace platform::web
