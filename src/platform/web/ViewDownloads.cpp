#include "platform/web/ViewDownloads.h"

#include "platform/engine/NetworkSession.h"
#include "platform/transfer/EngineDownload.h"
#include "platform/web/Tab.h"

#include <webkit/webkit.h>

namespace platform::web {
namespace {

using transfer::detail::EngineDownload;

// Every download of a view's is reported as unviewable content, and waits
// for the run that takes it over. One that belongs to no view goes no
// further, nor one that its page began beyond what the person let it: those
// end here, before any file or event. One that waits for the person's
// answer is held by its claim until then, and let go (so cancelled) when
// refused.
void OnDownloadStarted(WebKitNetworkSession*, WebKitDownload* download, gpointer)
{
    if (EngineDownload::IsBegunHere(download))
        return;
    WebKitWebView* view = webkit_download_get_web_view(download);
    Tab* tab = view ? Tab::Of(view) : nullptr;
    auto permit = tab ? tab->PermitDownload() : nullptr;
    if (!permit || permit->Refused()) {
        webkit_download_cancel(download);
        return;
    }
    std::weak_ptr<Tab> weak = tab->weak_from_this();
    EngineDownload::Track(download, [weak, permit](std::string const& uri, std::string const& mediaType,
                                                   std::string const& suggestedName, auto claim) {
        permit->Then([weak, uri, mediaType, suggestedName, claim](bool start) {
            // A tab gone by now takes the claim with it, and so the download.
            if (auto self = weak.lock(); self && start)
                self->ReportUnviewable(uri, mediaType, suggestedName, claim);
        });
    });
}

} // namespace

void ReportViewDownloads()
{
    static bool connected = false;
    if (std::exchange(connected, true))
        return;
    g_signal_connect(engine::SharedNetworkSession(), "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

} // namespace platform::web
