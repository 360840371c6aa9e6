#pragma once

// What the browser's own pages (quorvi-page://…) share as they are served.

#include <string>

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace platform::ownpages {

// The run's key that the own pages' links that delete carry: made once
// per run, so no page of a site can know it.
std::string const& OwnPagesKey();

// Answers `request` with the complete HTML document `html`, which no page
// may frame.
void FinishOwnPage(WebKitURISchemeRequest* request, std::string const& html);

} // namespace platform::ownpages
