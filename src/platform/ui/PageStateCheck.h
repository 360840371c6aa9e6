#pragma once

#include <functional>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

namespace platform::ui::detail {

// Has every frame of the pages `view` shows note, in a script world of its
// own, when the person edits a content-editable element (or a document in
// design mode), and which of its videos and sounds play (the engine pauses
// a muted video while its page is hidden, and plays it again once shown);
// the page's own scripts can neither see nor undo it. Views that share a
// content manager share the watch.
void WatchPageState(WebKitWebView* view);

// Asks the page `view` shows, in that script world, whether loading it
// again would lose something of the person's: a video or sound playing
// (muted or not), a form field whose value is no longer its default, an
// edited content-editable element, in the page and every frame of its own
// site. Frames of other sites cannot be asked: when `personActed` (a key or
// button pressed on the page since it loaded) and the focus is in such a
// frame, the page is kept too. Answers `mustStay` once, also when the page
// cannot answer (then true), unless `cancellable` is cancelled first.
void AskWhetherPageMustStay(WebKitWebView* view, bool personActed, GCancellable* cancellable,
                            std::function<void(bool mustStay)> answer);

} // namespace platform::ui::detail
