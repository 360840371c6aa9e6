#pragma once

#include "platform/web/PageQuestion.h"
#include "platform/web/VisitRecording.h"

#include <memory>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace platform::web {

// Bookmarks the tab's page as the person asks (Ctrl+D), or takes its
// bookmark away when it has one, and says which in a short note over the
// page. A page the history would not remember (an error page, one of the
// browser's own, a non-web address) is not bookmarked, and the note says so.
class PageBookmark {
public:
    explicit PageBookmark(PageQuestion& question);
    ~PageBookmark();
    PageBookmark(PageBookmark const&) = delete;
    PageBookmark& operator=(PageBookmark const&) = delete;

    void Toggle(CompletedNavigation const& shown, std::string const& title);

private:
    void Tell(std::string text);

    PageQuestion& _question;
    PageQuestion::Id _note = 0;
    // The store answers later: only while this lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The texts of the note.
inline constexpr char bookmarkAddedNote[] = "Страница добавлена в закладки";
inline constexpr char bookmarkRemovedNote[] = "Закладка удалена";
inline constexpr char bookmarkRefusedNote[] = "Эту страницу нельзя добавить в закладки";

// Ctrl+D on the view's tab.
void ToggleBookmark(WebKitWebView* view);

} // namespace platform::web
