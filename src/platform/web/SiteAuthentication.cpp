#include "platform/web/SiteAuthentication.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/SiteName.h"

#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <utility>

namespace platform::web {
namespace {

constexpr char const* userName = "Имя пользователя";
constexpr char const* password = "Пароль";
constexpr char const* logIn = "Войти";
constexpr char const* cancel = "Отмена";

// What the person answers with a user name and a password. A client
// certificate, its PIN and a server's trust are the engine's own business.
bool AsksForPassword(WebKitAuthenticationRequest* request)
{
    switch (webkit_authentication_request_get_scheme(request)) {
    case WEBKIT_AUTHENTICATION_SCHEME_DEFAULT:
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
    case WEBKIT_AUTHENTICATION_SCHEME_HTML_FORM:
    case WEBKIT_AUTHENTICATION_SCHEME_NTLM:
    case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE:
        return true;
    default:
        return false;
    }
}

// The page the view's main frame shows or is loading: the engine names a
// page that its own page is loading (a link followed) only once it commits,
// and keeps the resource of a load that failed.
std::string TopPage(WebKitWebView* view)
{
    WebKitWebResource* main = webkit_web_view_is_loading(view) ? webkit_web_view_get_main_resource(view) : nullptr;
    char const* uri = main ? webkit_web_resource_get_uri(main) : nullptr;
    if (!uri || !*uri)
        uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

std::string OriginOf(WebKitAuthenticationRequest* request)
{
    WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request);
    if (!origin)
        return "";
    foundation::GCharPtr text(webkit_security_origin_to_string(origin));
    webkit_security_origin_unref(origin);
    return text ? text.get() : "";
}

std::string QuestionText(std::string const& site, bool retry)
{
    if (retry)
        return "Сайт " + site + " не принял имя пользователя или пароль. Введите их ещё раз";
    return "Сайт " + site + " просит имя пользователя и пароль";
}

} // namespace

SiteAuthentication::SiteAuthentication(WebKitWebView* view, PageQuestion& question) : _view(view), _question(question)
{
}

SiteAuthentication::~SiteAuthentication()
{
    for (auto& [id, request] : std::exchange(_asked, {})) {
        g_signal_handlers_disconnect_by_data(request.get(), this);
        _question.Withdraw(id);
        webkit_authentication_request_cancel(request.get());
    }
}

void SiteAuthentication::NewPage()
{
    _refusedOnThisPage = false;
}

bool SiteAuthentication::OnAuthenticate(WebKitAuthenticationRequest* request)
{
    // A proxy is the person's own, not the page's: the engine asks.
    if (!AsksForPassword(request) || webkit_authentication_request_is_for_proxy(request))
        return false;
    // Nothing goes to the desktop's keyring (the session stores none either).
    webkit_authentication_request_set_can_save_credentials(request, FALSE);
    std::string const page = TopPage(_view);
    auto const site = foundation::SiteDisplayHost(page);
    if (!site || !foundation::SameOrigin(page, OriginOf(request))) {
        webkit_authentication_request_cancel(request);
        return true;
    }
    if (_refusedOnThisPage) {
        webkit_authentication_request_authenticate(request, nullptr);
        return true;
    }

    PageQuestion::Field name{userName, false, ""};
    WebKitCredential* proposed = webkit_authentication_request_get_proposed_credential(request);
    if (proposed) {
        char const* proposedName = webkit_credential_get_username(proposed);
        name.text = proposedName ? proposedName : "";
        webkit_credential_free(proposed);
    }
    PageQuestion::Question question{QuestionText(*site, webkit_authentication_request_is_retry(request)),
                                    {name, {password, true, ""}},
                                    {logIn, cancel}};
    // The id is known only once asked; the answer cannot come before.
    auto id = std::make_shared<PageQuestion::Id>(0);
    *id = _question.Ask(std::move(question),
                        [this, id](auto answer, auto const& fields) { OnAnswered(*id, answer, fields); });
    _asked.emplace(*id, foundation::GObjectPtr<WebKitAuthenticationRequest>::Ref(request));
    // The engine gives a request up itself when its load ends another way.
    g_signal_connect(request, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest* cancelled, gpointer self) {
                         static_cast<SiteAuthentication*>(self)->OnCancelled(cancelled);
                     }),
                     this);
    return true;
}

void SiteAuthentication::OnCancelled(WebKitAuthenticationRequest* request)
{
    for (auto asked = _asked.begin(); asked != _asked.end(); ++asked) {
        if (asked->second.get() != request)
            continue;
        g_signal_handlers_disconnect_by_data(request, this);
        PageQuestion::Id id = asked->first;
        _asked.erase(asked);
        _question.Withdraw(id);
        return;
    }
}

void SiteAuthentication::OnAnswered(PageQuestion::Id id, std::optional<std::size_t> answer,
                                    std::vector<std::string> const& fields)
{
    auto asked = _asked.find(id);
    if (asked == _asked.end())
        return;
    auto request = std::move(asked->second);
    _asked.erase(asked);
    g_signal_handlers_disconnect_by_data(request.get(), this);
    if (!answer) {
        // Gone with its page: its load is given up.
        webkit_authentication_request_cancel(request.get());
        return;
    }
    if (*answer != 0 || fields.size() != 2) {
        // Refused: the page gets what the server says to those who do not
        // log in, and asks no more.
        _refusedOnThisPage = true;
        webkit_authentication_request_authenticate(request.get(), nullptr);
        return;
    }
    // For this run only: in memory, for the site's next requests.
    WebKitCredential* credential =
        webkit_credential_new(fields[0].c_str(), fields[1].c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
    webkit_authentication_request_authenticate(request.get(), credential);
    webkit_credential_free(credential);
}

} // namespace platform::web
