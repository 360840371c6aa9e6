/*
 * Makes the key that the own pages' links carry, and sends a finished HTML text as the response to
 * a WebKit request.
 */
#include "platform/ownpages/OwnPageResponse.h"

#include "platform/foundation/GLibHolders.h"
#include "platform/foundation/GObjectPtr.h"

#include <libsoup/soup.h>
#include <webkit/webkit.h>

namespace platform::ownpages {

using foundation::GObjectPtr;

std::string const& OwnPagesKey()
{
    // The initializer runs once, even with several threads, so the key written into a link equals
    // the one compared when the link is followed.
    static std::string const key = [] {
        foundation::GCharPtr made(g_uuid_string_random());
        return std::string(made.get());
    }();
    return key;
}

void FinishOwnPage(WebKitURISchemeRequest* request, std::string const& html)
{
    // The bytes are a copy, so `html` may go before WebKit has read the stream. The length counts
    // bytes, not letters: "История" is 7 letters but 14 bytes.
    foundation::GBytesPtr bytes(g_bytes_new(html.data(), html.size()));
    auto stream = GObjectPtr<GInputStream>::Adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = GObjectPtr<WebKitURISchemeResponse>::Adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(html.size())));
    webkit_uri_scheme_response_set_content_type(response.get(), "text/html; charset=utf-8");
    // No page may frame it, to have its links clicked unseen: a document's
    // own policy cannot say so, its response's can.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", "frame-ancestors 'none'");
    soup_message_headers_append(headers, "X-Frame-Options", "DENY");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes them
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

} // namespace platform::ownpages
