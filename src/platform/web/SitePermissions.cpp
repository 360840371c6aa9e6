/*
 * Decides a page's permission requests: a remembered decision is applied at once, otherwise the
 * person is asked. Each request waits in _pending under its own number, from OnPermissionRequest
 * through the lookup in the records and the question, until Settle answers the engine. Both steps
 * finish later through callbacks, which look the number up again and do nothing when it is gone.
 * Leaving the page or destroying the object denies what still waits.
 */
#include "platform/web/SitePermissions.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/SiteName.h"
#include "platform/foundation/Uri.h"
#include "platform/records/RecordsStore.h"
#include "platform/web/NotificationPermissions.h"
#include "platform/web/SitePermissionTexts.h"

#include <webkit/webkit.h>

#include <utility>

namespace platform::web {
namespace {

// Their order in the question matters: OnAnswered reads index 0 as permission.
constexpr char const* allow = "Разрешить";
constexpr char const* refuse = "Запретить";

// What a request asks for; nothing for a kind that is refused unasked.
std::vector<std::string> KindsOf(WebKitPermissionRequest* request)
{
    // One media request can cover two kinds: video and audio give camera and then microphone, the
    // order PermissionQuestionText expects. A screen is tested first and takes the place of the
    // camera.
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        std::vector<std::string> kinds;
        if (webkit_user_media_permission_is_for_display_device(media))
            kinds.push_back(permission::screen);
        else if (webkit_user_media_permission_is_for_video_device(media))
            kinds.push_back(permission::camera);
        if (webkit_user_media_permission_is_for_audio_device(media))
            kinds.push_back(permission::microphone);
        return kinds;
    }
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
        return {permission::location};
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        return {permission::notifications};
    return {};
}

// The origin of the tab's page ("https://example.org:8443"), for an http
// or https page only.
std::string SiteOf(char const* uri)
{
    if (!uri || !foundation::Uri::HasHttpScheme(uri))
        return "";
    WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri);
    if (!origin)
        return "";
    foundation::GCharPtr text(webkit_security_origin_to_string(origin));
    webkit_security_origin_unref(origin);
    return text ? text.get() : "";
}

} // namespace

SitePermissions::SitePermissions(WebKitWebView* view, PageQuestion& question) : _view(view), _question(question) {}

SitePermissions::~SitePermissions()
{
    for (auto& [id, pending] : _pending) {
        _question.Withdraw(pending.asked);
        webkit_permission_request_deny(pending.request.get());
    }
}

void SitePermissions::OnPermissionRequest(WebKitPermissionRequest* request)
{
    std::vector<std::string> kinds = KindsOf(request);
    std::string site = SiteOf(webkit_web_view_get_uri(_view));
    // Denied without a question and without a record: a kind not handled here, or a page that is
    // not http or https.
    if (kinds.empty() || site.empty()) {
        webkit_permission_request_deny(request);
        return;
    }
    // Numbers are not reused for later requests, so a late callback can't settle another request
    // by mistake.
    unsigned const id = ++_lastId;
    // Stored before the lookup starts, so that OnRemembered finds it however soon it is called;
    // the reference keeps the request alive meanwhile.
    _pending[id] = {foundation::GObjectPtr<WebKitPermissionRequest>::Ref(request), site, kinds};
    records::Store::Browser().FindPermission(
        std::move(site), std::move(kinds), [this, id, alive = std::weak_ptr<int>(_alive)](std::optional<bool> allowed) {
            // The lookup may finish after this object is destroyed; the weak pointer is checked
            // before any member is touched.
            if (!alive.expired())
                OnRemembered(id, allowed);
        });
}

void SitePermissions::NewPage()
{
    // Taking the whole map first means that a callback run by Withdraw finds no entry and can't
    // settle a request twice.
    for (auto& [id, pending] : std::exchange(_pending, {})) {
        _question.Withdraw(pending.asked);
        webkit_permission_request_deny(pending.request.get());
    }
}

void SitePermissions::OnRemembered(unsigned id, std::optional<bool> allowed)
{
    auto found = _pending.find(id);
    if (found == _pending.end())
        return; // its page went meanwhile
    // A stored refusal counts as much as a stored permission; only the lack of both leads to a
    // question.
    if (allowed) {
        Settle(id, *allowed);
        return;
    }
    char const* uri = webkit_web_view_get_uri(_view);
    // The person sees the display host, while the records keep the full origin, which also serves
    // as the text when there is no display host.
    std::string const shown = foundation::SiteDisplayHost(uri ? uri : "").value_or(found->second.site);
    found->second.asked = _question.Ask({PermissionQuestionText(shown, found->second.kinds), {}, {allow, refuse}},
                                        [this, id](auto answer, auto const&) { OnAnswered(id, answer); });
}

void SitePermissions::OnAnswered(unsigned id, std::optional<std::size_t> answer)
{
    auto found = _pending.find(id);
    if (found == _pending.end())
        return;
    found->second.asked = 0;
    // The question went away unanswered: the request is denied, but nothing is remembered, so the
    // site can ask again.
    if (!answer) {
        Settle(id, false);
        return;
    }
    bool const allowed = *answer == 0;
    // Recorded before Settle, which erases the entry these values are read from.
    records::Store::Browser().RememberPermission(found->second.site, found->second.kinds, allowed);
    if (found->second.kinds == std::vector<std::string>{permission::notifications})
        NotificationPermissionChanged(found->second.site, allowed);
    Settle(id, allowed);
}

void SitePermissions::Settle(unsigned id, bool allow)
{
    auto found = _pending.find(id);
    if (found == _pending.end())
        return;
    // The request is moved out and its entry erased before the engine is told, so anything that
    // call sets off no longer finds it pending.
    auto request = std::move(found->second.request);
    _pending.erase(found);
    if (allow)
        webkit_permission_request_allow(request.get());
    else
        webkit_permission_request_deny(request.get());
}

} // namespace platform::web
