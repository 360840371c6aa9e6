#include "platform/web/PageStateCheck.h"

#include "platform/foundation/GLibHolders.h"

#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <utility>

namespace platform::web {
namespace {

// A world of its own: the page's scripts neither see what is noted there
// nor can stand in for the DOM the check reads.
constexpr char const* worldName = "quorvi-page-state";
constexpr char const* watchedKey = "quorvi-page-state-watched";

// In the page's own world, where its beforeunload handlers live (no other
// world sees them): notes the listeners added to the window, and answers the
// check's question, an event named 'quorvi-leave-question', by cancelling it
// while a listener or the handler property is there. It takes what it calls
// before the page's scripts run; a page that works round it only makes
// itself unloadable.
constexpr char const* leaveHandlerWatch = R"js((() => {
  const win = window;
  const apply = Reflect.apply;
  const proto = EventTarget.prototype;
  const add = proto.addEventListener;
  const preventDefault = Event.prototype.preventDefault;
  const stopImmediatePropagation = Event.prototype.stopImmediatePropagation;
  let owner = win;
  while (owner && !Object.getOwnPropertyDescriptor(owner, 'onbeforeunload'))
    owner = Object.getPrototypeOf(owner);
  const handlerProperty = owner && Object.getOwnPropertyDescriptor(owner, 'onbeforeunload').get;
  // Each listener with the capture flags it was added with, as the window keeps them.
  const listeners = new Map();
  const captures = options =>
    (typeof options === 'object' && options !== null) || typeof options === 'function' ? !!options.capture : !!options;
  const watch = (name, change) => {
    const original = proto[name];
    const watched = {
      [name](type, listener, options) {
        if (this === win && type === 'beforeunload' && listener)
          change(listener, captures(options));
        return apply(original, this, arguments);
      },
    }[name];
    Object.defineProperty(proto, name, {...Object.getOwnPropertyDescriptor(proto, name), value: watched});
  };
  watch('addEventListener', (listener, capture) => {
    const flags = listeners.get(listener) || new Set();
    flags.add(capture);
    listeners.set(listener, flags);
  });
  watch('removeEventListener', (listener, capture) => {
    const flags = listeners.get(listener);
    if (flags && flags.delete(capture) && flags.size === 0)
      listeners.delete(listener);
  });
  apply(add, win, ['quorvi-leave-question', event => {
    const handler = handlerProperty ? apply(handlerProperty, win, []) : win.onbeforeunload;
    if (listeners.size > 0 || handler)
      apply(preventDefault, event, []);
    apply(stopImmediatePropagation, event, []);
  }, true]);
})())js";

// Input events come from editing, whether a key, a paste or a drop made it.
// The engine pauses a muted video while its page is hidden and plays it
// again once it is shown: such a video still counts as playing. (Nobody
// pauses what they cannot see; a page that does so itself is kept too.)
constexpr char const* pageWatch = R"js({
  const playing = new WeakSet();
  const note = (type, listener) => addEventListener(type, listener, true);
  // Edits of text anywhere: composed, they come out of closed shadow roots too.
  note('input', e => { if (e.target.isContentEditable || (e.isTrusted && e.inputType)) window.quorviEdited = true; });
  note('play', e => playing.add(e.target));
  note('pause', e => { if (document.visibilityState === 'visible') playing.delete(e.target); });
  note('emptied', e => playing.delete(e.target));
  window.quorviPlaying = media => playing.has(media);
})js";

// Gives what keeps the page: "media", "typed", "edited", "leave-question"
// (a beforeunload handler), "foreign-focus" (the focus in a frame of another
// site), or "" for nothing. A field counts as typed when a copy of it, reset
// as its form would reset it, differs.
constexpr char const* stateCheck = R"js((() => {
  const changed = field => {
    if (field.type === 'file')
      return field.files.length > 0;
    const form = field.ownerDocument.createElement('form');
    const copy = field.cloneNode(true);
    form.append(copy);
    form.reset();
    if (field.localName === 'select')
      return [...field.options].some((option, i) => option.selected !== copy.options[i].selected);
    return copy.value !== field.value || copy.checked !== field.checked;
  };
  const reachable = win => {
    try {
      return win.document;
    } catch (e) {
      return null;
    }
  };
  const keeps = win => {
    const doc = reachable(win);
    if (!doc)
      return '';
    if (win.quorviEdited)
      return 'edited';
    if (!win.dispatchEvent(new win.Event('quorvi-leave-question', {cancelable: true})))
      return 'leave-question';
    const roots = [doc];
    for (let i = 0; i < roots.length; ++i)
      for (const element of roots[i].querySelectorAll('*'))
        if (element.shadowRoot)
          roots.push(element.shadowRoot);
    const plays = media => !media.paused || (win.quorviPlaying && win.quorviPlaying(media));
    for (const root of roots) {
      for (const media of root.querySelectorAll('video, audio'))
        if (plays(media) && !media.ended && !media.error)
          return 'media';
      for (const field of root.querySelectorAll('input, textarea, select'))
        if (changed(field))
          return 'typed';
    }
    for (let i = 0; i < win.frames.length; ++i) {
      const found = keeps(win.frames[i]);
      if (found)
        return found;
    }
    return '';
  };
  const found = keeps(window);
  if (found)
    return found;
  for (let focus = document.activeElement; focus && focus.contentWindow !== undefined;) {
    const inner = focus.contentWindow && reachable(focus.contentWindow);
    if (!inner)
      return focus.contentWindow ? 'foreign-focus' : '';
    focus = inner.activeElement;
  }
  return '';
})())js";

struct Question {
    bool personActed;
    std::function<void(bool)> answer;
};

void OnAnswered(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Question> question(static_cast<Question*>(data));
    foundation::GErrorOut error;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, error.get());
    if (g_error_matches(error.error(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        g_clear_object(&value);
        return;
    }
    std::string found = "unanswered";
    if (value && jsc_value_is_string(value)) {
        foundation::GCharPtr text(jsc_value_to_string(value));
        found = text ? text.get() : "unanswered";
    }
    g_clear_object(&value);
    bool mustStay = !found.empty() && (found != "foreign-focus" || question->personActed);
    question->answer(mustStay);
}

} // namespace

void WatchPageState(WebKitWebView* view)
{
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    if (g_object_get_data(G_OBJECT(manager), watchedKey))
        return;
    g_object_set_data(G_OBJECT(manager), watchedKey, GINT_TO_POINTER(1));
    WebKitUserScript* script =
        webkit_user_script_new_for_world(pageWatch, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, worldName, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    WebKitUserScript* leaveWatch =
        webkit_user_script_new(leaveHandlerWatch, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, leaveWatch);
    webkit_user_script_unref(leaveWatch);
}

void AskWhetherPageMustStay(WebKitWebView* view, bool personActed, GCancellable* cancellable,
                            std::function<void(bool mustStay)> answer)
{
    auto* question = new Question{personActed, std::move(answer)};
    webkit_web_view_evaluate_javascript(view, stateCheck, -1, worldName, nullptr, cancellable, OnAnswered, question);
}

} // namespace platform::web
