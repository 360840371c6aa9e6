/*
 * Creates the WebKit session on first use and hands out the same one from then on. The data and
 * cache folders are prepared first, then stores SQLite cannot read are moved aside, and only then
 * is a session opened over both folders. If either folder cannot be used, the session is an
 * in-memory one instead. Both kinds refuse third-party cookies.
 */
#include "platform/engine/NetworkSession.h"

#include "platform/PackageIdentity.h"
#include "platform/engine/SiteDataFolder.h"
#include "platform/engine/SiteDataStores.h"
#include "platform/foundation/GLibHolders.h"

#include <webkit/webkit.h>

#include <iostream>

namespace platform::engine {
namespace {

using foundation::GCharPtr;

// Gives back the session it was handed, so each return in CreateSession can be wrapped in it.
WebKitNetworkSession* RefusingThirdPartyCookies(WebKitNetworkSession* session)
{
    webkit_cookie_manager_set_accept_policy(webkit_network_session_get_cookie_manager(session),
                                            WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    return session;
}

WebKitNetworkSession* LastingSession(char const* data, char const* cache)
{
    WebKitNetworkSession* session = webkit_network_session_new(data, cache);
    // DataFolderStores lists the same file name: a cookie file renamed only here would no longer
    // be checked for being unreadable.
    GCharPtr cookies(g_build_filename(data, "cookies.sqlite", nullptr));
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session), cookies.get(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    // Passwords would go to the desktop's keyring, which the browser leaves alone.
    webkit_network_session_set_persistent_credential_storage_enabled(session, FALSE);
    return session;
}

WebKitNetworkSession* CreateSession()
{
    GCharPtr data(g_build_filename(g_get_user_data_dir(), package::Id, nullptr));
    GCharPtr cache(g_build_filename(g_get_user_cache_dir(), package::Id, nullptr));
    for (char const* folder : {data.get(), cache.get()}) {
        if (std::string problem = PrepareSiteDataFolder(folder); !problem.empty()) {
            std::cerr << "quorvi-browser: site data cannot be kept in " << folder << " (" << problem
                      << "); this run keeps cookies, site storage and the cache in memory only" << std::endl;
            // One failing folder is enough: with a good data folder and an unusable cache folder,
            // cookies still stay in memory.
            return RefusingThirdPartyCookies(webkit_network_session_new_ephemeral());
        }
    }
    // Before the engine opens any of them.
    for (SetAsideStore const& store : SetAsideUnreadableStores(data.get(), cache.get())) {
        std::cerr << "quorvi-browser: " << store.path << " cannot be read (" << store.reason << "); ";
        // An empty aside means the move failed, and notMoved then says why; the session is opened
        // either way.
        if (!store.aside.empty())
            std::cerr << "it was moved to " << store.aside << ", and a fresh one is made" << std::endl;
        else
            std::cerr << "it could not be moved aside (" << store.notMoved
                      << "), so what sites keep there lasts for this run only" << std::endl;
    }
    return RefusingThirdPartyCookies(LastingSession(data.get(), cache.get()));
}

} // namespace

WebKitNetworkSession* SharedNetworkSession()
{
    // CreateSession runs once, so the folders are checked and any message is printed once per run.
    // Nothing here releases the session.
    static WebKitNetworkSession* session = CreateSession();
    return session;
}

} // namespace platform::engine
