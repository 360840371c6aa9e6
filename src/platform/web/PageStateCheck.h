#pragma once

#include <functional>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

namespace platform::web {

// Has every frame of the pages `view` shows note, in a script world of its
// own, when text in it is edited (a content-editable element, a document in
// design mode, a field, also in a closed shadow root), and which of its
// videos and sounds play (the engine pauses a muted video while its page is
// hidden, and plays it again once shown); the page's own scripts can neither
// see nor undo it. In the page's own world, each frame also notes the
// beforeunload handlers added to its window. Views that share a content
// manager share the watch.
void WatchPageState(WebKitWebView* view);

// Asks the page `view` shows, in that script world, whether loading it
// again would lose something of the person's: a video or sound playing
// (muted or not), a form field whose value is no longer its default, edited
// text, a beforeunload handler (the page asks before it is left), in the
// page and every frame of its own site. Frames of other sites cannot be asked: when `personActed` (a key or
// button pressed on the page since it loaded) and the focus is in such a
// frame, the page is kept too. Answers `mustStay` once, also when the page
// cannot answer (then true), unless `cancellable` is cancelled first.
void AskWhetherPageMustStay(WebKitWebView* view, bool personActed, GCancellable* cancellable,
                            std::function<void(bool mustStay)> answer);

} // namespace platform::web
